/*
 * Checks the editor's map catalog against a temporary root. After one refresh(), entries() lists
 * the maps folder's .mtc files by name, then those under maps/drafts, labelled and flagged as
 * drafts, and then entries marked as campaign. stamp() is compared after each change to the
 * folders without calling refresh() again, so it follows the files as they are at that moment.
 */
#include "tools/editor/MapCatalog.hpp"
#include "tests/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using ironmoat::editor::MapCatalog;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST(MapCatalog, ListsMapsThenDraftsAndItsStampFollowsTheFolders) {
    const fs::path root = ironmoat::test::makeTempFolder("ironmoat-catalog-");
    writeFile(root / "maps" / "b.mtc", "bb\n");
    writeFile(root / "maps" / "a.mtc", "xx\n");
    writeFile(root / "maps" / "notes.txt", "not a map");
    writeFile(root / "maps" / "drafts" / "c.mtc", "ff\n");
    MapCatalog catalog(root);
    catalog.refresh();
    // Only .mtc files count: notes.txt is left out. The 35 entries after the three written maps
    // start at index 3, and the first of them is a campaign entry.
    ASSERT_EQ(catalog.entries().size(), 3u + 35u);
    std::vector<std::wstring> labels;
    for (std::size_t i = 0; i < 3; ++i) {
        labels.push_back(catalog.entries()[i].label);
    }
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"a", L"b", L"c (draft)"}));
    EXPECT_FALSE(catalog.entries()[1].draft);
    EXPECT_TRUE(catalog.entries()[2].draft);
    EXPECT_TRUE(MapCatalog::isDraft(catalog.entries()[2].file));
    EXPECT_FALSE(MapCatalog::isDraft(catalog.entries()[1].file));
    EXPECT_TRUE(catalog.entries()[3].campaign);

    // A map added, rewritten with another length, or removed changes the
    // stamp; a file that is no map does not.
    std::string stamp = catalog.stamp();
    writeFile(root / "maps" / "other.txt", "still not a map");
    EXPECT_EQ(catalog.stamp(), stamp);
    writeFile(root / "maps" / "drafts" / "d.mtc", "ss\n");
    EXPECT_NE(catalog.stamp(), stamp);
    stamp = catalog.stamp();
    // "xx\n" is 3 bytes and "xxx\n" is 4, so this rewrite changes the file's length, which is what
    // the stamp is expected to notice.
    writeFile(root / "maps" / "a.mtc", "xxx\n");
    EXPECT_NE(catalog.stamp(), stamp);
    stamp = catalog.stamp();
    fs::remove(root / "maps" / "b.mtc");
    EXPECT_NE(catalog.stamp(), stamp);
    fs::remove_all(root);
}
