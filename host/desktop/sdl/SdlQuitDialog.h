// The quit question as a desktop dialog with Yes and No (Return answers yes, Escape no).
#pragma once

#include <string>

class SdlQuitDialog {
public:
    enum class Answer { Yes, No, Failed };
    // Blocks until answered. Failed (with `error`) when no dialog can be shown.
    static Answer Ask(const std::string& title, const std::string& question, const std::string& yes,
                      const std::string& no, std::string& error);
};
