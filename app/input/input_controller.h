// The base of the three input controllers: one binding (a device code, -1 for none) per action
// of the class's table, set from the table's defaults and read from and written to the options'
// Controls element by the names the table gives. Once per frame a controller ORs the states of
// its bound keys, buttons and axes into the action block.
#pragma once

#include "app/input/action_states.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CInputDevice;
class enXml;

class CInputController
{
  public:
    // One row of a class's table: the default code and the name in the options file (empty: the
    // binding is never read or written).
    struct tBindingRow
    {
        std::int32_t m_iDefault;
        const char* m_pName;
    };

    explicit CInputController(CInputDevice* device) : m_pDevice(device) {}
    virtual ~CInputController() = default;
    CInputController(const CInputController&) = delete;
    CInputController& operator=(const CInputController&) = delete;

    // The bindings become the table's defaults.
    virtual bool SetDefaults();
    // Empties the bindings.
    virtual bool Clear();
    virtual void Update(tActionStates& block) = 0;
    // Reads each named binding the element holds, as hexadecimal. A value that is not a code
    // this action can use (not hexadecimal, or outside the device's state) keeps the binding
    // and logs a warning.
    virtual void Load(const enXml& element);
    // Writes each named binding as a child value in lower-case hexadecimal, in table order.
    virtual void Save(enXml& element) const;
    // The binding of the row named exactly `name`; -1 for an empty or unknown name.
    virtual std::int32_t GetBinding(const std::string& name) const;
    // Binds the row named `name`; false for an empty or unknown name or a code it cannot use.
    virtual bool SetBinding(const std::string& name, std::int32_t code);

    // The name of this controller's element under Controls.
    virtual const char* GetElementName() const = 0;
    const std::vector<std::int32_t>& GetBindings() const { return m_Bindings; }

  protected:
    virtual std::span<const tBindingRow> Rows() const = 0;
    // Whether the device's tests can take `code` for this action without leaving its state
    // (-1, unbound, is always allowed).
    virtual bool IsUsableCode(int action, std::int32_t code) const = 0;
    std::int32_t Binding(int action) const
    {
        return action < static_cast<int>(m_Bindings.size()) ? m_Bindings[action] : -1;
    }

    CInputDevice* m_pDevice; // not owned
    std::vector<std::int32_t> m_Bindings;
};
