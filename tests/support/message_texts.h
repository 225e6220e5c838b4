#pragma once

#include "foundation/message_box.h"
#include "foundation/resource_module.h"
#include "support/scripted_presenter.h"

#include <string>
#include <vector>

// The texts of the boxes a scripted presenter has shown, in order.
inline std::vector<std::string> ShownBoxTexts(const CScriptedPresenter& presenter) {
    std::vector<std::string> texts;
    for (const CMessageBox& box : presenter.m_shown)
        texts.emplace_back(box.m_text.GetString());
    return texts;
}

// A message's text from the resource library with its one "%s" argument filled in.
inline std::string MessageText(const CResourceModule& module, unsigned id, const std::string& argument = "") {
    std::string text = module.FindString(id)->GetString();
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, argument);
}
