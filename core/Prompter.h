#pragma once
// Every message box, input box and common dialog of the system goes through the
// installed Prompter. The program installs one that shows Qt dialogs; tests install a
// ScriptedPrompter that answers from a queue and records each request.

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { OK, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1-based, as the runtime's vbDefaultButton1..3
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// The printer-selection dialog: in, the printer proposed; out, the one confirmed.
struct PrinterRequest {
    QString printerName; // empty: the default printer
    QString outputFile;  // non-empty: print to this PDF file instead of a printer
    int copies = 1;
};

struct FileOpenRequest {
    QString title;
    QString filter; // "Pictures (*.jpg *.bmp)" style
    QString initialFolder;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgResult message(const MessageRequest& request) = 0;
    // The text typed, or "" when cancelled.
    virtual QString input(const InputRequest& request) = 0;
    // True when the user confirmed; the request then holds the choice.
    virtual bool selectPrinter(PrinterRequest& request) = 0;
    // The chosen file, or "" when cancelled.
    virtual QString openFile(const FileOpenRequest& request) = 0;
};

// The installed prompter. Until one is installed, a console prompter answers every box
// with its default button and writes it to standard error.
Prompter& prompter();
// Installs a prompter for the process and returns the previous one.
std::shared_ptr<Prompter> installPrompter(std::shared_ptr<Prompter> p);

// The answer a box gives when the user just presses Enter: its default button.
MsgResult defaultAnswerOf(const MessageRequest& request);

// Convenience mirroring the runtime's MsgBox and InputBox.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString& caption = QString(),
                 int defaultButton = 1);
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

} // namespace kv
