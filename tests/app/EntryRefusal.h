#pragma once
// Runs the entry routine when it is expected to refuse the start, answering its message.

#include "EntryRoutine.h"
#include "ModalAnswer.h"

#include <QMessageBox>

struct EntryRefusal {
    bool messageShown = false;
    QString message;
    QMessageBox::StandardButtons buttons;
    bool windowCreated = false;
};

inline EntryRefusal RunEntryExpectingRefusal() {
    EntryRefusal refusal;
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        refusal.message = box->text();
        refusal.buttons = box->standardButtons();
        box->accept();
    });
    refusal.windowCreated = RunEntryRoutine().window != nullptr;
    refusal.messageShown = answer.seen();
    return refusal;
}
