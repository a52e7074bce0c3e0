#pragma once
// The prompter the program installs: message boxes, input boxes, the printer dialog and
// the file-open dialog as Qt dialogs. The only place in the system that shows them.

#include "Prompter.h"

class QWidget;

namespace kv {

class QtPrompter : public Prompter {
public:
    MsgResult message(const MessageRequest& request) override;
    QString input(const InputRequest& request) override;
    bool selectPrinter(PrinterRequest& request) override;
    QString openFile(const FileOpenRequest& request) override;

    // Installs a QtPrompter for the process (the program does this at start-up).
    static void install();

private:
    // The window the boxes belong to: the active window, if any.
    static QWidget* owner();
};

} // namespace kv
