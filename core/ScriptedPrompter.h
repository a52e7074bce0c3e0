#pragma once
// A Prompter for tests: answers boxes from a queue in order and records every request.

#include "Prompter.h"

#include <QList>
#include <deque>
#include <variant>

namespace kv {

class ScriptedPrompter : public Prompter {
public:
    struct Call {
        enum class Kind { Message, Input, Printer, FileOpen } kind;
        MessageRequest message;
        InputRequest input;
        PrinterRequest printer;
        FileOpenRequest file;
    };

    // Queue answers. A box with nothing queued for it gets its default button (input:
    // its default text; printer: cancelled; file: "") and is counted as unexpected.
    void answer(MsgResult r) { messages_.push_back(r); }
    void answerInput(const QString& text) { inputs_.push_back(text); }
    void answerPrinter(bool confirm, const QString& outputFile = QString()) {
        printers_.emplace_back(confirm, outputFile);
    }
    void answerFile(const QString& path) { files_.push_back(path); }

    const QList<Call>& calls() const { return calls_; }
    QList<MessageRequest> messages() const;
    int unexpected() const { return unexpected_; }
    void clear();

    MsgResult message(const MessageRequest& request) override;
    QString input(const InputRequest& request) override;
    bool selectPrinter(PrinterRequest& request) override;
    QString openFile(const FileOpenRequest& request) override;

    // Installs a fresh scripted prompter for the process and returns it.
    static std::shared_ptr<ScriptedPrompter> install();

private:
    std::deque<MsgResult> messages_;
    std::deque<QString> inputs_;
    std::deque<std::pair<bool, QString>> printers_;
    std::deque<QString> files_;
    QList<Call> calls_;
    int unexpected_ = 0;
};

} // namespace kv
