// The static text: a caption whose text game code sets by control ID (SetControlText); it
// writes the owner's label text and does nothing in its tick.
#pragma once

#include "frontend/frontend_control.h"

#include <string>

class CAIStatic : public CAIFrontendControl
{
  public:
    explicit CAIStatic(const enXml* element);
    ~CAIStatic() override;

    void SetText(const std::string& text);
};
