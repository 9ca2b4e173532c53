/*
 * Settings window in which each cell learns a remote button. While open it takes over the remote
 * connection: the constructor drops the current one, loads the stored values and connects again
 * with ButtonArrived as the callback. Arriving names go through learning_, which points to the
 * listening window, into the selected cell. Closing disconnects and saves every field, whereas
 * destruction without closing only disconnects.
 */
#include "fKestrum.h"

#include "KestrumBinding.h"
#include "ProgramArt.h"
#include "RemoteSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString HelpText = QStringLiteral(
    "Дистанционное управление.\n"
    "1.Укажите ячейку и нажмите кнопку на пульте.\n"
    "2.Если нужно измените порт и хост.\n"
    "3.Поставте галочку чтобы использовать пульт");
}  // namespace

fKestrum::fKestrum(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kestrum"));
    createControls();
    KestrumBinding::UnTcp();
    // Has to run before connectForLearning, which takes the host and port from the text boxes.
    loadSettings();
    connectForLearning();
}

fKestrum::~fKestrum() {
    if (!closed_)  // destroyed without being closed: the connection still goes
        KestrumBinding::UnTcp();
    if (learning_ == this)
        learning_ = nullptr;
}

void fKestrum::createControls() {
    auto* grid = new QGridLayout(this);
    Check1 = new QCheckBox(QStringLiteral("Использовать пульт"), this);
    grid->addWidget(Check1, 0, 0, 1, 2);
    txtHost = new QLineEdit(RemoteSettings::DefaultHost, this);
    txtPort = new QLineEdit(QString::number(RemoteSettings::DefaultPort), this);
    grid->addWidget(new QLabel(QStringLiteral("Хост"), this), 1, 0);
    grid->addWidget(txtHost, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Порт"), this), 1, 1);
    grid->addWidget(txtPort, 2, 1);
    for (int cell = 0; cell < RemoteCells::Count; ++cell) {
        LabelHelp[cell] = new QLabel(RemoteCells::Captions[cell], this);
        txtComandPult[cell] = new QLineEdit(this);
        txtComandPult[cell]->setAutoFillBackground(true);
        // The filter sees each box gain focus, which is how the learning cell is chosen.
        txtComandPult[cell]->installEventFilter(this);
        grid->addWidget(LabelHelp[cell], 3 + 2 * cell, 0, 1, 2);
        grid->addWidget(txtComandPult[cell], 4 + 2 * cell, 0, 1, 2);
    }
    // Each cell fills two rows from row 3 on, so cell 8 ends in row 20 and this is row 22.
    const int below = 4 + 2 * RemoteCells::Count;
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    grid->addWidget(new QLabel(QStringLiteral("Задержка нажатий"), this), below, 0);
    grid->addWidget(Combo1, below, 1);
    Image1 = new QLabel(this);
    Image1->setPixmap(ProgramArtPixmap(QStringLiteral(":/art/zarno.png")));
    grid->addWidget(Image1, 0, 2, 3, 1, Qt::AlignTop);
    Label1 = new QLabel(HelpText, this);
    Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(Label1, 3, 2, below - 2, 1);
    // clicked comes from the user and not from setChecked, so loading the settings does not write
    // this key back.
    connect(Check1, &QCheckBox::clicked, this, [](bool ticked) {
        RemoteSettings::Write(RemoteSettings::OnKey, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void fKestrum::loadSettings() {
    for (int cell = 0; cell < RemoteCells::Count; ++cell) {
        txtComandPult[cell]->setText(RemoteSettings::Read(RemoteSettings::CellKey(cell)));
        Combo1->addItem(QString::number(cell + 1));
    }
    const QString interval = RemoteSettings::Read(RemoteSettings::IntervalKey,
                                                  QString::number(RemoteSettings::DefaultPressDelay));
    // Set after the items are added, because the first item added to an empty combo box becomes
    // current and would replace the text with "1".
    Combo1->setEditText(QString::number(RemoteSettings::PressDelayFromText(interval)));
    Check1->setChecked(RemoteSettings::RemoteOn());
    txtPort->setText(RemoteSettings::Read(RemoteSettings::PortKey, QString::number(RemoteSettings::DefaultPort)));
    txtHost->setText(RemoteSettings::Read(RemoteSettings::HostKey, RemoteSettings::DefaultHost));
}

// Learning listens to the daemon the remote will use: the stored host and port, now in the boxes.
void fKestrum::connectForLearning() {
    // Set before connecting, so that a name arriving early already finds its window.
    learning_ = this;
    // The result is not used: without a connection the window still opens and names can be typed
    // in.
    KestrumBinding::ShowTcp(this, RemoteSettings::PortFromText(txtPort->text()), txtHost->text().toLocal8Bit(),
                            &ButtonArrived);
}

void fKestrum::ButtonArrived(const char* name, int32_t length) {
    // A name that arrives when no window is learning is dropped.
    if (learning_ != nullptr)
        learning_->LearnButton(QString::fromLocal8Bit(name, length));
}

// Replaces the cell's text only; the name reaches the settings file when the window closes.
void fKestrum::LearnButton(const QString& name) { txtComandPult[selectedCell_]->setText(name); }

bool fKestrum::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int cell = 0; cell < RemoteCells::Count; ++cell)
            if (watched == txtComandPult[cell])
                selectCell(cell);
    }
    return QDialog::eventFilter(watched, event);
}

void fKestrum::selectCell(int cell) {
    for (int other = 0; other < RemoteCells::Count; ++other) {
        QPalette palette = txtComandPult[other]->palette();
        // Every cell is recoloured so the previous one turns white again. The highlight stays when
        // focus moves to a control outside the cells, marking where the next name will land.
        palette.setColor(QPalette::Base, other == cell ? FocusColor : QColor(Qt::white));
        txtComandPult[other]->setPalette(palette);
    }
    selectedCell_ = int16_t(cell);
}

void fKestrum::done(int result) {
    // Accepting and rejecting both end here, so either way of closing saves. The flag keeps a
    // repeated call from disconnecting and writing again.
    if (!closed_) {
        closed_ = true;
        KestrumBinding::UnTcp();
        if (learning_ == this)
            learning_ = nullptr;
        writeSettings();
    }
    QDialog::done(result);
}

void fKestrum::writeSettings() const {
    for (int cell = 0; cell < RemoteCells::Count; ++cell)
        RemoteSettings::Write(RemoteSettings::CellKey(cell), txtComandPult[cell]->text());
    // Stored as typed and limited only when read: "500" stays in the file but loads as 100.
    RemoteSettings::Write(RemoteSettings::IntervalKey, Combo1->currentText());
    RemoteSettings::Write(RemoteSettings::OnKey, Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    RemoteSettings::Write(RemoteSettings::PortKey, txtPort->text());
    RemoteSettings::Write(RemoteSettings::HostKey, txtHost->text());
}
