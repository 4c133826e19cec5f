/*
 * A question shown over the editor. onAttached builds the label and three buttons once and hides
 * the dialog. ask stores the answers, sets the captions, shows the dialog and takes the focus.
 * update places one active button per answer at the right of a centred box. choose hides the
 * dialog, gives the focus back to the parent, and only then runs the answer's action.
 */
#include "tools/editor/ConfirmDialog.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/gui/Application.hpp"
#include "tools/editor/Label.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>

namespace ironmoat::editor {

namespace {
constexpr float BoxWidth = 520.f;
constexpr float BoxHeight = 180.f;
constexpr float ChoiceWidth = 140.f;
constexpr float ChoiceHeight = 36.f;
} // namespace

ConfirmDialog::ConfirmDialog(pyx::gui::Application* application,
                             const std::shared_ptr<pyx::gui::Window>& parent)
    : Window(application, parent) {}

// The label also marks an earlier attach, so nothing is created twice; with three buttons, any
// answer after the third gets no button.
void ConfirmDialog::onAttached() {
    if (m_message) {
        return;
    }
    m_message = createChild<Label>();
    m_message->colour = sf::Color(20, 20, 20);
    m_message->size = 16;
    m_message->wrap = true;
    for (int i = 0; i < 3; ++i) {
        auto button = createChild<pyx::gui::Button>();
        button->onClick = [this, i] { choose(static_cast<std::size_t>(i)); };
        m_buttons.push_back(button);
    }
    setActive(false);
}

// The box is centred and rounded to whole pixels: a 1280 by 720 dialog puts it at (380, 270).
sf::FloatRect ConfirmDialog::boxRect() const {
    return {std::round((getWidth() - BoxWidth) / 2.f), std::round((getHeight() - BoxHeight) / 2.f),
            BoxWidth, BoxHeight};
}

void ConfirmDialog::update(float dt) {
    const sf::FloatRect box = boxRect();
    m_message->setRect({box.left + 20.f, box.top + 20.f, box.width - 40.f, 80.f});
    const float count = static_cast<float>(m_answers.size());
    // The buttons end 20 px from the box's right edge, with 10 px between them. With two answers
    // the first starts at left + 210 and the second at left + 360, which ends at left + 500.
    float x = box.left + box.width - 20.f - count * ChoiceWidth - (count - 1.f) * 10.f;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setActive(i < m_answers.size());
        m_buttons[i]->setRect(
            {x, box.top + box.height - 20.f - ChoiceHeight, ChoiceWidth, ChoiceHeight});
        x += ChoiceWidth + 10.f;
    }
    Window::update(dt);
}

void ConfirmDialog::ask(const std::wstring& message, std::vector<Answer> answers) {
    m_answers = std::move(answers);
    m_message->text = message;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->text = i < m_answers.size() ? m_answers[i].caption : L"";
    }
    setActive(true);
    // Laying out at once places the buttons for the new number of answers before the next frame.
    update(0.f);
    if (getApplication() != nullptr) {
        getApplication()->setFocus(getSelf());
    }
}

const std::wstring& ConfirmDialog::message() const {
    return m_message->text;
}

void ConfirmDialog::choose(std::size_t index) {
    if (!isActive() || index >= m_answers.size()) {
        return;
    }
    // The copy keeps the action alive even if it calls ask and replaces m_answers; because the
    // dialog is hidden and the focus returned first, the action can ask a new question.
    const std::function<void()> action = m_answers[index].action;
    setActive(false);
    if (getApplication() != nullptr && getParent()) {
        getApplication()->setFocus(getParent());
    }
    if (action) {
        action();
    }
}

bool ConfirmDialog::onKeyPressed(const sf::Event::KeyEvent& key) {
    // With no answers, choose(0) returns at its bounds check; every key returns true, so none
    // reaches the editor.
    if (key.code == sf::Keyboard::Enter) {
        choose(0);
    } else if (key.code == sf::Keyboard::Escape && !m_answers.empty()) {
        choose(m_answers.size() - 1);
    }
    return true;
}

bool ConfirmDialog::onTextEntered(std::uint32_t) {
    return true;
}

void ConfirmDialog::drawSelf(pyx::gfx::Camera& camera) {
    // The shade covers the dialog's whole rect, which EditorForm sets to the whole form.
    sf::RectangleShape shade({getWidth(), getHeight()});
    shade.setFillColor(sf::Color(0, 0, 0, 140));
    camera.draw(shade);
    const sf::FloatRect box = boxRect();
    sf::RectangleShape body({box.width, box.height});
    body.setPosition(box.left, box.top);
    body.setFillColor(sf::Color(240, 240, 240));
    body.setOutlineThickness(1.f);
    body.setOutlineColor(sf::Color(0, 120, 215));
    camera.draw(body);
}

} // namespace ironmoat::editor
