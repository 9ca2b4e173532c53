#include "frmMain.h"

#include "modTaskBarForm.h"

#include <QCloseEvent>

frmMain::frmMain(TreeControl::Host host, MainWindowState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      TreeControl1(new TreeControl(std::move(host), state, this)) {
    setObjectName(QStringLiteral("frmMain"));
    TreeControl1->setObjectName(QStringLiteral("TreeControl1"));
    resize(TreeControl::FaceWidth, TreeControl::FaceHeight);
}

frmMain::~frmMain() { Form_Unload(); }

// Put into the panel before it is shown: the panel's window flags need a new native window,
// which would make a shown window flicker.
void frmMain::Form_Load() {
    modTaskBarForm::EmbedInTaskbar(this, TreeControl::FaceWidth, TreeControl::FaceHeight, true);
    show();
    TreeControl1->TimerState(RefreshIntervalMs);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmMain::Form_Unload() {
    TreeControl1->Timer1.stop();
    if (modTaskBarForm::EmbeddedWindow() == this)  // another window may have taken the panel since
        modTaskBarForm::ReleaseTaskbar();
}
