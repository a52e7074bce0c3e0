/*
 * Keeps one prompter for the process and routes MsgBox and InputBox through it. A console prompter
 * fills the slot on first use and also replaces a null passed to installPrompter, so prompter()
 * has an object to dereference.
 */
#include "Prompter.h"

#include <cstdio>

namespace kv {
namespace {

// Until the program installs its Qt prompter, boxes are written to standard error and
// answered with their default button, so nothing blocks a program without a screen.
class ConsolePrompter : public Prompter {
public:
    MsgResult message(const MessageRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(r.text));
        return defaultAnswer(r);
    }
    QString input(const InputRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.title), qPrintable(r.prompt));
        return r.defaultText;
    }
    bool selectPrinter(PrinterRequest& /*request*/) override { return false; }
    QString openFile(const FileOpenRequest& /*request*/) override { return {}; }

    // Maps the 1-based default button onto the box's buttons, falling back to the first button for
    // any other number: YesNoCancel gives Cancel for 3, No for 2 and Yes otherwise.
    static MsgResult defaultAnswer(const MessageRequest& r) {
        const int d = r.defaultButton;
        switch (r.buttons) {
        case MsgButtons::OK:
            return MsgResult::OK;
        case MsgButtons::OKCancel:
            return d == 2 ? MsgResult::Cancel : MsgResult::OK;
        case MsgButtons::YesNo:
            return d == 2 ? MsgResult::No : MsgResult::Yes;
        case MsgButtons::YesNoCancel:
            return d == 3 ? MsgResult::Cancel : (d == 2 ? MsgResult::No : MsgResult::Yes);
        }
        return MsgResult::OK;
    }
};

std::shared_ptr<Prompter>& current() {
    static std::shared_ptr<Prompter> p = std::make_shared<ConsolePrompter>();
    return p;
}

} // namespace

// ScriptedPrompter uses this for boxes with nothing queued, so tests get the same fallback answers
// as the console.
MsgResult defaultAnswerOf(const MessageRequest& r) {
    return ConsolePrompter::defaultAnswer(r);
}

Prompter& prompter() {
    return *current();
}

std::shared_ptr<Prompter> installPrompter(std::shared_ptr<Prompter> p) {
    if (!p) {
        p = std::make_shared<ConsolePrompter>();
    }
    // The swap leaves the old prompter in p, so the caller can reinstall it later.
    std::swap(current(), p);
    return p;
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& caption,
                 int defaultButton) {
    return prompter().message({text, caption, buttons, icon, defaultButton});
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return prompter().input({prompt, title, defaultText});
}

} // namespace kv
