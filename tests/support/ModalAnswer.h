#pragma once
// Answers the next modal dialog of type Dialog, from inside the event loop of the code under test
// that opened it. Seen() tells whether one came up at all.

#include <QApplication>
#include <QTimer>

#include <functional>

template <typename Dialog>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerIfShown(); });
        poll_.start(10);
    }
    bool seen() const { return seen_; }

private:
    void AnswerIfShown() {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll_.stop();
        seen_ = true;
        answer_(dialog);
    }

    std::function<void(Dialog*)> answer_;
    QTimer poll_;
    bool seen_ = false;
};
