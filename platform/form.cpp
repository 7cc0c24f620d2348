#include "platform/form.h"

namespace plat
{

FormControl& Form::Add(FormControlKind kind, int id, std::string label)
{
    FormControl c;
    c.kind = kind;
    c.id = id;
    c.label = std::move(label);
    m_Controls.push_back(std::move(c));
    return m_Controls.back();
}

FormControl* Form::Find(int id)
{
    for (FormControl& c : m_Controls)
        if (c.id == id && c.kind != FormControlKind::Group && c.kind != FormControlKind::Label)
            return &c;
    return nullptr;
}

const FormControl* Form::Find(int id) const { return const_cast<Form*>(this)->Find(id); }

void Form::ResetList(int id)
{
    if (FormControl* c = Find(id))
    {
        c->entries.clear();
        c->selected = -1;
    }
}

void Form::AddEntry(int id, const std::string& text, std::uintptr_t data)
{
    if (FormControl* c = Find(id))
        c->entries.push_back({text, data});
}

void Form::SelectByData(int id, std::uintptr_t data)
{
    FormControl* c = Find(id);
    if (!c)
        return;
    for (std::size_t i = 0; i < c->entries.size(); ++i)
        if (c->entries[i].data == data)
        {
            c->selected = int(i);
            Post(id, kSelectionChanged);
            return;
        }
}

void Form::SelectIndex(int id, int index)
{
    FormControl* c = Find(id);
    if (!c || index < 0 || index >= int(c->entries.size()))
        return;
    c->selected = index;
    Post(id, kSelectionChanged);
}

bool Form::HasSelection(int id) const
{
    const FormControl* c = Find(id);
    return c && c->selected >= 0 && c->selected < int(c->entries.size());
}

int Form::Count(int id) const
{
    const FormControl* c = Find(id);
    return c ? int(c->entries.size()) : 0;
}

std::uintptr_t Form::SelectedData(int id) const
{
    return HasSelection(id) ? Find(id)->entries[std::size_t(Find(id)->selected)].data : 0;
}

void Form::Enable(int id, bool enabled)
{
    if (FormControl* c = Find(id))
        c->enabled = enabled;
}

bool Form::IsEnabled(int id) const
{
    const FormControl* c = Find(id);
    return c && c->enabled;
}

void Form::Check(int id, bool checked)
{
    FormControl* c = Find(id);
    if (!c)
        return;
    c->checked = checked;
    // Radio buttons of one form are one group: checking one clears the others.
    if (checked && c->kind == FormControlKind::Radio)
        for (FormControl& other : m_Controls)
            if (&other != c && other.kind == FormControlKind::Radio)
                other.checked = false;
}

bool Form::IsChecked(int id) const
{
    const FormControl* c = Find(id);
    return c && c->checked;
}

bool Form::TakePosted(std::pair<int, int>& command)
{
    if (m_Posted.empty())
        return false;
    command = m_Posted.front();
    m_Posted.pop_front();
    return true;
}

void DrainForm(Form& form, FormHandler& handler)
{
    // A cascade runs down a fixed chain of lists; a handler that kept posting to itself would
    // otherwise never let the dialog draw again.
    constexpr int kMaxCommands = 10000;
    std::pair<int, int> command;
    for (int n = 0; n < kMaxCommands && !form.EndCode() && form.TakePosted(command); ++n)
        handler.OnCommand(command.first, command.second);
}

} // namespace plat
