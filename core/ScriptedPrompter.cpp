/*
 * Records each request in calls_ before consulting that kind's first-in-first-out queue, so
 * calls() shows every box in the order it was raised, answered or not. An empty queue increments
 * unexpected_ and returns what an unattended user would get.
 */
#include "ScriptedPrompter.h"

namespace kv {

QList<MessageRequest> ScriptedPrompter::messages() const {
    QList<MessageRequest> out;
    for (const Call& c : calls_) {
        if (c.kind == Call::Kind::Message) {
            out.append(c.message);
        }
    }
    return out;
}

// Resets queues, log and counter, so one installed prompter can serve several test steps.
void ScriptedPrompter::clear() {
    messages_.clear();
    inputs_.clear();
    printers_.clear();
    files_.clear();
    calls_.clear();
    unexpected_ = 0;
}

MsgResult ScriptedPrompter::message(const MessageRequest& request) {
    Call c{Call::Kind::Message, request, {}, {}, {}};
    calls_.append(c);
    if (messages_.empty()) {
        ++unexpected_;
        return defaultAnswerOf(request);
    }
    const MsgResult r = messages_.front();
    messages_.pop_front();
    return r;
}

QString ScriptedPrompter::input(const InputRequest& request) {
    calls_.append({Call::Kind::Input, {}, request, {}, {}});
    if (inputs_.empty()) {
        ++unexpected_;
        return request.defaultText;
    }
    QString r = inputs_.front();
    inputs_.pop_front();
    return r;
}

bool ScriptedPrompter::selectPrinter(PrinterRequest& request) {
    calls_.append({Call::Kind::Printer, {}, {}, request, {}});
    if (printers_.empty()) {
        ++unexpected_;
        return false;
    }
    const auto [confirm, file] = printers_.front();
    printers_.pop_front();
    // Only a confirmed answer with a file changes the request; a confirmed answer without one
    // keeps the proposed output.
    if (confirm && !file.isEmpty()) {
        request.outputFile = file;
    }
    return confirm;
}

QString ScriptedPrompter::openFile(const FileOpenRequest& request) {
    calls_.append({Call::Kind::FileOpen, {}, {}, {}, request});
    if (files_.empty()) {
        ++unexpected_;
        return {};
    }
    QString r = files_.front();
    files_.pop_front();
    return r;
}

// The caller shares the installed object, so answers it queues reach the code under test.
std::shared_ptr<ScriptedPrompter> ScriptedPrompter::install() {
    auto p = std::make_shared<ScriptedPrompter>();
    installPrompter(p);
    return p;
}

} // namespace kv
