#include "engine/graphics/Mouse.hpp"

#include "engine/core/Assert.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/platform/MousePlatform.hpp"

#include <algorithm>
#include <array>
#include <chrono>

namespace pyx::gfx {

namespace {

std::int64_t steadyMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Mouse::Mouse(std::shared_ptr<Camera> camera, Clock clock)
    : m_refCamera(std::move(camera)),
      m_clock(clock ? std::move(clock) : Clock(steadyMicroseconds)) {
    const auto& _refCamera = m_refCamera;
    PYX_ASSERT(_refCamera);
    const std::int64_t now = m_clock();
    for (auto* records : {&m_frameRecords, &m_liveRecords})
        for (ButtonRecord& r : *records) {
            r = ButtonRecord();
            r.eventTime = now;
        }
    const wrp::MousePlatform::Pointer pointer =
        wrp::MousePlatform::pointer(*m_refCamera->getWindow());
    m_cursorPosition = pointer.screen;
    m_clientOrigin = pointer.clientOrigin;
    m_previousCursorPosition = m_cursorPosition;
}

int Mouse::recordIndex(int button) {
    return button >= 0 && button < Spare ? button : Spare;
}

bool Mouse::isForeground() const {
    return wrp::MousePlatform::isForeground(*m_refCamera->getWindow());
}

bool Mouse::countEvent(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::MouseButtonPressed:
        if (!isForeground())
            return false;
        ++m_liveRecords[static_cast<unsigned>(recordIndex(event.mouseButton.button))].presses;
        followClicks(static_cast<unsigned>(recordIndex(event.mouseButton.button)), true);
        return true;
    case sf::Event::MouseButtonReleased:
        if (!isForeground())
            return false;
        ++m_liveRecords[static_cast<unsigned>(recordIndex(event.mouseButton.button))].releases;
        followClicks(static_cast<unsigned>(recordIndex(event.mouseButton.button)), false);
        return true;
    case sf::Event::MouseWheelMoved: {
        if (!isForeground())
            return false;
        ButtonRecord& middle = m_liveRecords[Middle];
        middle.wheelDelta += event.mouseWheel.delta;
        if (event.mouseWheel.delta != 0)
            middle.wheelSteps += event.mouseWheel.delta > 0 ? 1 : -1;
        return true;
    }
    default:
        return false;
    }
}

void Mouse::followClicks(unsigned index, bool press) {
    ClickRun& run = m_runs[index];
    const std::int64_t now = m_clock();
    if (press) {
        // Soon after the last click: within the double-click time, or counted
        // in the same or the next frame (events are seen once a frame, so a
        // press counted one frame later may have come at once).
        const bool soon =
            now - run.lastClickTime < static_cast<std::int64_t>(m_doubleClickTime) * 1000 ||
            run.lastClickFrame + 1 >= m_frameNumber;
        if (!soon)
            run.clicks = 0;
        if (run.clicks > 0)
            run.doubleClick = true;
        run.pressOpen = true;
    } else if (run.pressOpen) {
        run.pressOpen = false;
        ++run.clicks;
        run.lastClickTime = now;
        run.lastClickFrame = m_frameNumber;
    }
}

sf::Vector2f Mouse::toGuiPosition(sf::Vector2i screen) const {
    return m_refCamera->mapPixelToWorld(screen - m_clientOrigin);
}

void Mouse::update() {
    ++m_frameNumber;
    // One question to the system for the cursor, the window's place and the
    // three buttons: asked apart, a click sent between two of the questions
    // lands where the cursor was before it moved there.
    const wrp::MousePlatform::Pointer pointer =
        wrp::MousePlatform::pointer(*m_refCamera->getWindow());
    m_previousCursorPosition = m_cursorPosition;
    m_cursorPosition = pointer.screen;
    m_clientOrigin = pointer.clientOrigin;
    m_pixelDelta = m_cursorPosition - m_previousCursorPosition;
    m_guiDelta = toGuiPosition(m_cursorPosition) - toGuiPosition(m_previousCursorPosition);

    const std::int64_t now = m_clock();
    const std::array<bool, 3>& held = pointer.buttons;
    for (int button : {Left, Middle, Right}) {
        ButtonRecord& frame = m_frameRecords[static_cast<unsigned>(button)];
        ButtonRecord& live = m_liveRecords[static_cast<unsigned>(button)];
        frame.presses = live.presses;
        frame.releases = live.releases;
        frame.wheelDelta = live.wheelDelta;
        frame.wheelSteps = live.wheelSteps;
        live.presses = live.releases = 0;
        live.wheelDelta = live.wheelSteps = 0;
        frame.down = live.down;
        live.down = held[static_cast<unsigned>(button)];
        clickBookkeeping(button, now);
        ClickRun& run = m_runs[static_cast<unsigned>(button)];
        m_doubleClicked[static_cast<unsigned>(button)] = run.doubleClick;
        run.doubleClick = false;
    }
}

void Mouse::clickBookkeeping(int button, std::int64_t now) {
    const auto index = static_cast<unsigned>(button);
    ButtonRecord& frame = m_frameRecords[index];
    ButtonRecord& live = m_liveRecords[index];
    const std::int64_t window = static_cast<std::int64_t>(m_doubleClickTime) * 1000;

    m_clicked[index] = false;
    live.sinceEvent = now - live.eventTime;
    // Events are timed by the update that counts them, so a press counted
    // by the update right after the one that counted the last change may
    // have followed it at once, however long that frame took: a stalled
    // frame does not split a double click.
    const bool nextFrame =
        changed(button) && frame.presses > 0 && m_changeFrame[index] + 1 == m_frameNumber;
    if (live.sinceEvent >= window && !nextFrame)
        live.clickCount = 0;
    if (!changed(button))
        return;
    m_changeFrame[index] = m_frameNumber;

    frame.eventPosition = live.eventPosition;
    frame.eventGuiPosition = live.eventGuiPosition;
    live.eventPosition = m_cursorPosition;
    live.eventGuiPosition = toGuiPosition(m_cursorPosition);
    frame.sinceEvent = live.sinceEvent;
    live.eventTime = now;

    // A release soon after the previous change completes a click even when
    // the press was counted in an earlier frame.
    const bool quick = frame.sinceEvent < window && frame.down && !live.down;
    const std::uint32_t n = frame.presses + frame.releases;
    bool click;
    if (n == 2)
        click = !(live.down || frame.presses > 0) || frame.releases > 0 || quick;
    else
        click = n >= 3 || quick;
    // Every click of the frame counts, not just one: a double click whose
    // two clicks both arrived before this update is still a double click.
    // The events alternate, so the frame's releases close the press held at
    // the previous update (a click when soon after it) and then one press
    // of the frame each.
    const std::uint32_t p = frame.presses, r = frame.releases;
    const bool heldClick = frame.down && r > 0 && frame.sinceEvent < window;
    const std::uint32_t pairedInFrame =
        frame.down ? std::min(r > 0 ? r - 1 : 0u, p) : std::min(p, r);
    if (click) {
        live.clickCount += static_cast<std::int32_t>(
            std::max<std::uint32_t>(1u, pairedInFrame + (heldClick ? 1u : 0u)));
        m_clicked[index] = true;
    }
}

bool Mouse::changed(int button) const {
    const auto i = static_cast<unsigned>(recordIndex(button));
    const ButtonRecord& frame = m_frameRecords[i];
    return m_liveRecords[i].down != frame.down || frame.presses > 0 || frame.releases > 0;
}

bool Mouse::wentDown(int button) const {
    const auto i = static_cast<unsigned>(recordIndex(button));
    return changed(button) && (m_liveRecords[i].down || m_frameRecords[i].presses > 0);
}

bool Mouse::wentUp(int button) const {
    const auto i = static_cast<unsigned>(recordIndex(button));
    const ButtonRecord& frame = m_frameRecords[i];
    return changed(button) &&
           ((!m_liveRecords[i].down && frame.presses == 0) || frame.releases > 0);
}

bool Mouse::upOrReleased(int button) const {
    const auto i = static_cast<unsigned>(recordIndex(button));
    const ButtonRecord& frame = m_frameRecords[i];
    return !(m_liveRecords[i].down || frame.presses > 0) || frame.releases > 0;
}

bool Mouse::pressedAndReleased(int button) const {
    const ButtonRecord& frame = m_frameRecords[static_cast<unsigned>(recordIndex(button))];
    return frame.presses > 0 && frame.releases > 0;
}

bool Mouse::clicked(int button) const {
    return m_clicked[static_cast<unsigned>(recordIndex(button))];
}

bool Mouse::doubleClicked(int button) const {
    return m_doubleClicked[static_cast<unsigned>(recordIndex(button))];
}

bool Mouse::buttonDown(int button) const {
    return m_liveRecords[static_cast<unsigned>(recordIndex(button))].down;
}

bool Mouse::buttonWasDown(int button) const {
    return m_frameRecords[static_cast<unsigned>(recordIndex(button))].down;
}

int Mouse::clickCount(int button) const {
    return m_liveRecords[static_cast<unsigned>(recordIndex(button))].clickCount;
}

const ButtonRecord& Mouse::frameRecord(int button) const {
    return m_frameRecords[static_cast<unsigned>(recordIndex(button))];
}

const ButtonRecord& Mouse::liveRecord(int button) const {
    return m_liveRecords[static_cast<unsigned>(recordIndex(button))];
}

sf::Vector2f Mouse::getPosition() const {
    return toGuiPosition(m_cursorPosition);
}

sf::Vector2f Mouse::getPreviousPosition() const {
    return toGuiPosition(m_previousCursorPosition);
}

} // namespace pyx::gfx
