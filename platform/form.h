// A modal dialog described as data: a caption and an ordered list of controls (group boxes,
// labels, drop-down lists with entries and item data, radio buttons, check boxes, buttons), each
// with an ID, and a queue of posted commands. The dialog's own code fills the lists and reacts to
// commands; the form runner draws the controls over the paused frame and turns the user's clicks
// into commands. Selections made by code post the same command a user's selection does, handled
// after the current handler returns, so cascades of dependent lists run in a fixed order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace plat
{

enum class FormControlKind
{
    Group,
    Label,
    ComboBox,
    Radio,
    CheckBox,
    Button,
};

struct FormEntry
{
    std::string text;
    std::uintptr_t data = 0;
};

struct FormControl
{
    FormControlKind kind = FormControlKind::Label;
    int id = 0;
    std::string label;
    bool enabled = true;
    bool checked = false;             // radio buttons and check boxes
    std::vector<FormEntry> entries;   // drop-down lists
    int selected = -1;                // index into entries, -1 for none
};

// Command notifications, with the numbers of the dialogs' own messages.
constexpr int kSelectionChanged = 1; // a drop-down list's selection changed
constexpr int kClicked = 0;          // a button, radio button or check box was clicked

class Form
{
  public:
    explicit Form(std::string caption = {}) : m_Caption(std::move(caption)) {}

    FormControl& Add(FormControlKind kind, int id, std::string label);
    FormControl* Find(int id);
    const FormControl* Find(int id) const;
    const std::string& Caption() const { return m_Caption; }
    std::vector<FormControl>& Controls() { return m_Controls; }

    // --- drop-down lists ---
    void ResetList(int id);
    void AddEntry(int id, const std::string& text, std::uintptr_t data);
    // Selects the first entry with this item data (none: nothing changes) and posts the change.
    void SelectByData(int id, std::uintptr_t data);
    void SelectIndex(int id, int index);
    bool HasSelection(int id) const;
    int Count(int id) const;
    // The item data of the selection; 0 when nothing is selected.
    std::uintptr_t SelectedData(int id) const;

    // --- other controls ---
    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;
    void Check(int id, bool checked);
    bool IsChecked(int id) const;

    // --- commands ---
    void Post(int id, int notification) { m_Posted.emplace_back(id, notification); }
    bool TakePosted(std::pair<int, int>& command);
    // Ends the dialog with this code (non-zero).
    void End(int code) { m_EndCode = code; }
    int EndCode() const { return m_EndCode; }

  private:
    std::string m_Caption;
    std::vector<FormControl> m_Controls;
    std::deque<std::pair<int, int>> m_Posted;
    int m_EndCode = 0;
};

// Reacts to a form's commands: the dialog's code.
class FormHandler
{
  public:
    virtual ~FormHandler() = default;
    virtual void OnCommand(int id, int notification) = 0;
};

// Hands every posted command to the handler, including those posted meanwhile, until none is
// left or the dialog ended.
void DrainForm(Form& form, FormHandler& handler);

} // namespace plat
