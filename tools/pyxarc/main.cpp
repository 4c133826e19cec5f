// pyxarc: the command-line tool that packs the game's archives and lets a
// maintainer inspect and change them. Exit codes: 0 success, 1 a damaged
// archive, a missing entry or a failed write, 2 bad usage.

#include "engine/common/Archive.hpp"
#include "engine/common/File.hpp"
#include "engine/common/LoggerSettings.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/core/WeakSingleton.hpp"
#include "engine/platform/Path.hpp"
#include "tools/cli/CommandLine.hpp"
#include "tools/pyxarc/Verify.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using pyx::cmn::Archive;
using pyx::core::utf8ToWide;
using pyx::core::wideToUtf8;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitDamaged = 1;
// This is shared with the cli helper, so usage errors from parsing and from the verbs give the
// same code.
constexpr int ExitUsage = ironmoat::cli::ExitUsage;

const char* const HelpText =
    "usage: pyxarc VERB ARCHIVE [ARGUMENTS]\n"
    "\n"
    "  create ARCHIVE [NAME=FILE | DIR]...\n"
    "      Writes a new archive (replacing ARCHIVE if it exists). NAME=FILE stores\n"
    "      FILE under the entry name NAME; DIR stores every file under DIR, named\n"
    "      by its path relative to DIR, in sorted order. A later argument naming\n"
    "      the same entry replaces the earlier one.\n"
    "  list ARCHIVE\n"
    "      Prints one line per entry: name, size in bytes, CRC-32 (hex).\n"
    "  extract ARCHIVE [NAME...] [-C DIR]\n"
    "      Writes the named entries (all entries when none is named) as files\n"
    "      under DIR (default: the current folder). Entries are checked first:\n"
    "      nothing is written when one is missing or damaged.\n"
    "  add ARCHIVE [NAME=FILE | DIR]...\n"
    "      Adds entries to an existing archive; an existing name is replaced.\n"
    "  remove ARCHIVE NAME...\n"
    "      Removes the named entries; every name must exist.\n"
    "  verify ARCHIVE\n"
    "      Checks the data region against the index and every record's CRC-32,\n"
    "      and that entry names are unique and in the stored form below.\n"
    "  --help\n"
    "      Prints this text.\n"
    "\n"
    "Entry names are normalized: \"/\" and \"\\\" both separate, \".\" and \"..\" are\n"
    "resolved, and names are stored with \"\\\". A name may not be absolute or\n"
    "climb above the archive's root.\n"
    "\n"
    "The archive is always rewritten to a temporary file beside it and moved into\n"
    "place in one step: a failed run leaves the old archive as it was.\n"
    "\n"
    "pyxarc --help prints this text, pyxarc --version the version.\n"
    "\n"
    "Exit status: 0 success; 1 damaged archive, missing entry or failed write;\n"
    "2 bad usage (unknown verb, bad arguments, unreadable input file).\n";

// Thrown by fail and by doVerify, and caught in main, which returns code. So any verb can stop
// from any depth with one exit status.
struct Failure {
    int code;
};

// The message is printed before the throw, so the catch in main only has to return the code.
[[noreturn]] void fail(int code, const std::string& subject, const std::string& what) {
    std::cerr << "pyxarc: " << subject << ": " << what << "\n";
    throw Failure{code};
}

std::wstring wide(const std::string& text) {
    return utf8ToWide(text);
}
std::string narrow(const std::wstring& text) {
    return wideToUtf8(text);
}

// An entry name in the stored form, or "" when it cannot be one.
std::wstring entryName(const std::string& given) {
    // Callers treat an empty result as a rejected name.
    return ironmoat::tools::storedEntryName(wide(given));
}

std::string displayName(const std::wstring& name) {
    return narrow(name);
}

// What to store: entry name -> source file, later arguments winning.
using Sources = std::map<std::wstring, std::string>;

// An argument holding '=' anywhere is read as NAME=FILE and split at the first '='. So a folder
// path containing '=' cannot be given, and every other argument must be a folder.
void collectSources(const std::vector<std::string>& args, Sources& sources) {
    for (const std::string& arg : args) {
        const std::size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            const std::wstring name = entryName(arg.substr(0, eq));
            const std::string file = arg.substr(eq + 1);
            if (name.empty()) {
                fail(ExitUsage, arg, "bad entry name (empty, absolute or above the root)");
            }
            std::error_code ec;
            // The error_code overload keeps this from throwing; any failure reads as no such file.
            if (!fs::is_regular_file(file, ec)) {
                fail(ExitUsage, file, "no such file");
            }
            // Assigning into the map lets a later argument replace an earlier one with the same
            // entry name.
            sources[name] = file;
            continue;
        }
        std::error_code ec;
        if (!fs::is_directory(arg, ec)) {
            fail(ExitUsage, arg, "not a folder (store a single file as NAME=FILE)");
        }
        std::vector<std::pair<std::wstring, std::string>> found;
        // The error_code forms of the constructor and of increment stop the walk at the first
        // error instead of throwing. That error is reported after the loop.
        for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file()) {
                continue;
            }
            // Names come from slash-separated paths relative to the folder, so DIR/maps/a.lvl
            // becomes maps/a.lvl before normalizing.
            const std::string relative = fs::relative(it->path(), arg).generic_string();
            const std::wstring name = entryName(relative);
            if (name.empty()) {
                fail(ExitUsage, it->path().string(), "cannot be given an entry name");
            }
            found.emplace_back(name, it->path().string());
        }
        if (ec) {
            fail(ExitUsage, arg, "cannot read folder: " + ec.message());
        }
        // Pairs are sorted by entry name, then by path, so a folder's files reach the map in the
        // same order on every run.
        std::sort(found.begin(), found.end());
        for (auto& item : found) {
            sources[item.first] = item.second;
        }
    }
}

void openArchive(Archive& archive, const std::string& path, bool readOnly) {
    std::error_code ec;
    // Testing this first gives a missing path its own message instead of an open failure.
    if (!fs::is_regular_file(path, ec)) {
        fail(ExitDamaged, path, "no such archive");
    }
    if (!archive.open(wide(path), readOnly)) {
        // isOpen after a failed open tells a file that could not be opened from one that opened
        // but was rejected.
        if (!archive.isOpen()) {
            fail(ExitDamaged, path, "cannot open (in use or not readable)");
        }
        fail(ExitDamaged, path, "not a valid archive (bad header, index or truncated data)");
    }
}

void queueSources(Archive& archive, const Sources& sources, const std::string& path) {
    for (const auto& [name, file] : sources) {
        if (!archive.addFile(name, wide(file))) {
            fail(ExitUsage, file, "cannot be stored as " + displayName(name));
        }
    }
    // Nothing is committed when there are no sources. A failing addFile throws before commit, so
    // nothing queued gets written.
    if (!sources.empty() && !archive.commit()) {
        fail(ExitDamaged, path, "could not write the new archive (old one kept)");
    }
}

int doCreate(const std::string& path, const std::vector<std::string>& args) {
    Sources sources;
    collectSources(args, sources);
    // The new archive grows in a temporary file beside the target and takes
    // its name only when complete, so a failure never costs the old one.
    const std::wstring temp = Archive::makeTempName(pyx::wrp::directoryOf(wide(path)));
    const std::string tempPath = narrow(temp);
    try {
        {
            pyx::cmn::File header;
            // This fixed 16-byte header is written before Archive opens the file; if open rejects
            // the file, the run fails with "cannot reopen".
            const char empty[16] = {'P', 'Y', 'X', 'A', 'r', 'c', 'h', 'i',
                                    'v', 'e', 0,   0,   0,   0,   1,   0};
            if (!header.open(temp, pyx::wrp::FileDriver::ModeCreate) ||
                !header.writeExact(empty, sizeof empty)) {
                fail(ExitDamaged, tempPath, "cannot create temporary file");
            }
        }
        Archive archive;
        if (!archive.open(temp, false)) {
            fail(ExitDamaged, tempPath, "cannot reopen temporary file");
        }
        queueSources(archive, sources, path);
        archive.close();
        if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
            fail(ExitDamaged, path, "cannot replace the archive");
        }
    } catch (const Failure&) {
        // Any Failure inside removes the temporary file and is rethrown, so main still returns its
        // code and the old archive stays in place.
        std::remove(tempPath.c_str());
        throw;
    }
    return ExitOk;
}

int doList(const std::string& path) {
    Archive archive;
    openArchive(archive, path, true);
    for (const auto& entry : archive.entries()) {
        char crc[16];
        // The CRC prints as eight lowercase hex digits, and fields are tab-separated.
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(entry.crc));
        std::cout << displayName(entry.name) << '\t' << entry.size << '\t' << crc << '\n';
    }
    return ExitOk;
}

int doExtract(const std::string& path, const std::vector<std::string>& given,
              const std::string& target) {
    std::vector<std::wstring> names;
    // Names are checked before the archive is opened, so a bad name is a usage error even when the
    // archive is missing.
    for (const std::string& arg : given) {
        const std::wstring name = entryName(arg);
        if (name.empty()) {
            fail(ExitUsage, arg, "bad entry name");
        }
        names.push_back(name);
    }
    Archive archive;
    openArchive(archive, path, true);
    if (names.empty()) {
        // With no names given, every entry is taken in the archive's order.
        for (const auto& entry : archive.entries()) {
            names.push_back(entry.name);
        }
    }
    // Everything is read and checked before the first file is written.
    std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> outputs;
    for (const std::wstring& name : names) {
        // A stored name comes from the archive, which may be hostile: it
        // must not lead outside the target folder.
        if (entryName(narrow(name)) != name) {
            // A name is unsafe when normalizing it again changes it. Names typed by the user were
            // normalized above, so they always pass.
            fail(ExitDamaged, path, "entry " + displayName(name) + " has an unsafe name");
        }
        std::vector<std::uint8_t> bytes;
        // Checking separately gives a missing entry and a failed read different messages.
        const bool known = std::any_of(archive.entries().begin(), archive.entries().end(),
                                       [&](const auto& e) { return e.name == name; });
        if (!known) {
            fail(ExitDamaged, path, "no entry " + displayName(name));
        }
        if (!archive.readEntry(name, bytes)) {
            fail(ExitDamaged, path, "entry " + displayName(name) + " is damaged (CRC mismatch)");
        }
        std::string relative = narrow(name);
        // Stored names use backslashes. Turning them into slashes lets fs::path split them into
        // folders.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        outputs.emplace_back(fs::path(target) / relative, std::move(bytes));
    }
    for (const auto& [file, bytes] : outputs) {
        std::error_code ec;
        // ec is checked below, together with the open and the write.
        fs::create_directories(file.parent_path(), ec);
        pyx::cmn::File out;
        if (ec || !out.open(wide(file.string()), pyx::wrp::FileDriver::ModeCreate) ||
            !out.writeExact(bytes.data(), bytes.size())) {
            // Only the file that failed is closed and removed; files written in earlier iterations
            // stay.
            out.close();
            std::remove(file.string().c_str());
            fail(ExitDamaged, file.string(), "cannot write file");
        }
    }
    return ExitOk;
}

int doAdd(const std::string& path, const std::vector<std::string>& args) {
    Sources sources;
    collectSources(args, sources);
    Archive archive;
    // The archive is opened writable; queueSources commits only when there is something to add.
    openArchive(archive, path, false);
    queueSources(archive, sources, path);
    return ExitOk;
}

int doRemove(const std::string& path, const std::vector<std::string>& args) {
    Archive archive;
    openArchive(archive, path, false);
    for (const std::string& arg : args) {
        const std::wstring name = entryName(arg);
        const bool known = std::any_of(archive.entries().begin(), archive.entries().end(),
                                       [&](const auto& e) { return e.name == name; });
        // A name that cannot be stored and a name not in the archive give the same "no entry"
        // message.
        if (name.empty() || !known) {
            fail(ExitDamaged, path, "no entry " + arg);
        }
        archive.remove(name);
    }
    // All removals are committed together, so a missing name, which throws above, leaves the
    // archive file unchanged.
    if (!archive.commit()) {
        fail(ExitDamaged, path, "could not write the new archive (old one kept)");
    }
    return ExitOk;
}

int doVerify(const std::string& path) {
    const ironmoat::tools::ArchiveCheck check = ironmoat::tools::verifyArchive(path);
    for (const std::string& problem : check.problems) {
        std::cerr << "pyxarc: " << problem << "\n";
    }
    if (!check.ok()) {
        // This is thrown rather than returned, so the damaged exit code goes through main's single
        // catch like every other failure.
        throw Failure{ExitDamaged};
    }
    std::cout << path << ": " << check.entries << " entries OK\n";
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // The tool reports for itself on stderr; the engine's log lines (and
    // the log file) would only add noise around them.
    pyx::core::WeakSingleton<pyx::cmn::LoggerSettings> settings;
    settings->clearConsoleOutput();
    settings->clearFileOutput();

    ironmoat::cli::CommandLine line("pyxarc", HelpText);
    std::string path;
    std::vector<std::string> rest;
    std::string target = ".";
    // Every verb binds ARCHIVE to the same path and its trailing list to the same rest.
    // restRequired is true only for remove, so remove needs at least one NAME.
    const auto verb = [&](const char* name, const char* description, const char* restName,
                          bool restRequired) {
        CLI::App* command = line.addVerb(name, description);
        command->add_option("ARCHIVE", path, "the archive")->required();
        if (restName != nullptr) {
            command->add_option(restName, rest)->required(restRequired);
        }
        return command;
    };
    CLI::App* create = verb("create", "write a new archive", "SOURCE", false);
    CLI::App* list = verb("list", "list the entries", nullptr, false);
    CLI::App* extract = verb("extract", "write entries as files", "NAME", false);
    // -C belongs to extract only; target keeps "." when it is not given.
    extract->add_option("-C", target, "the folder to write into")->type_name("DIR");
    CLI::App* add = verb("add", "add entries", "SOURCE", false);
    CLI::App* remove = verb("remove", "remove entries", "NAME", true);
    CLI::App* verify = verb("verify", "check an archive", nullptr, false);
    CLI::App* help = line.addVerb("help", "print this help");
    // A value means parse has already finished the run with that exit status.
    if (const std::optional<int> status = line.parse(argc, argv)) {
        return *status;
    }
    try {
        // A CLI::App converts to true when its verb was given. Verbs are tried in this order, and
        // only the first one given runs.
        if (*create) {
            return doCreate(path, rest);
        }
        if (*list) {
            return doList(path);
        }
        if (*extract) {
            return doExtract(path, rest, target);
        }
        if (*add) {
            return doAdd(path, rest);
        }
        if (*remove) {
            return doRemove(path, rest);
        }
        if (*verify) {
            return doVerify(path);
        }
        if (*help) {
            std::cout << HelpText;
            return ExitOk;
        }
        // This is reached only when parsing succeeded but no verb was named.
        return line.usageError("no verb given");
    } catch (const Failure& failure) {
        // fail has already printed the message, so only the exit code is left to return.
        return failure.code;
    }
}
