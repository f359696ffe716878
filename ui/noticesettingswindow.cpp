/*
 * Builds the notice settings window as two columns of groups (sound and voice, extra lead notices,
 * weather, remote destinations), fills them from NoticeChoices and RemoteChoices, and reads them
 * back. The sound, lead and weather controls all report through changed(), which emits
 * choicesChanged with the whole set read fresh from the widgets. setChoices and setRemoteChoices
 * raise `filling` while they set the widgets, so filling the window emits nothing back. A remote
 * address is taken only when its editing finishes and remoteAddressProblem finds nothing;
 * remoteTaken keeps the taken addresses, and remoteChoices pairs them with the kinds currently
 * ticked.
 */
#include "ui/noticesettingswindow.h"

#include "components/remotenotices.h"
#include "engine/notices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// Region boxes go in rows of this many: region index i lands in row i / 4, column i % 4, so the
// sixth region (i = 5) sits in row 1, column 1.
constexpr int kRegionColumns = 4;

// Beside every lead box: the player's leads count real minutes, unlike the timer's own
// "30분 전", which counts Velde minutes.
QLabel *realMinutesLabel(const QByteArray &name)
{
    auto *label = new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "(현실 시간)"));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Sets the object name and hands back the same pointer, so a widget can be made, named and stored
// in one expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Arrow keys move the volume by 5 and Page Up/Down by 10, within 0..100; the accessible name
// matters because both sliders sit beside the same short grid label.
QSlider *volumeSlider(const char *name, const QString &accessibleName)
{
    auto *slider = named(new QSlider(Qt::Horizontal), name);
    slider->setRange(0, 100);
    slider->setSingleStep(5);
    slider->setPageStep(10);
    slider->setAccessibleName(accessibleName);
    slider->setMinimumWidth(140);
    return slider;
}

} // namespace

// Every group is built before the two set calls below, since those calls reach into every widget
// pointer the builders fill in.
NoticeSettingsWindow::NoticeSettingsWindow(const QStringList &regionNames, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("noticeSettingsWindow"));
    setWindowTitle(QCoreApplication::translate("NoticeSettingsWindow", "알림 설정"));
    // A settings window closed while the timer sits in the tray must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *closeButton =
        named(new QPushButton(QCoreApplication::translate("NoticeSettingsWindow", "닫기")),
              "closeButton");
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);

    // Two columns: stacked, the groups outgrew an 800-pixel-high screen once the hints wrap
    // into more lines (English) and the missing sound module or refused addresses are shown.
    auto *left = new QVBoxLayout;
    left->addWidget(buildSoundGroup());
    left->addWidget(buildExtraGroup());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(buildWeatherGroup(regionNames));
    right->addWidget(buildRemoteGroup());
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized, so it grows and shrinks as the
    // missing-sound label or the remote status lines appear and vanish.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Default choices, written with `filling` raised, so constructing the window emits no change
    // signal.
    setChoices(NoticeChoices());
    setRemoteChoices(RemoteChoices());
}

QGroupBox *NoticeSettingsWindow::buildSoundGroup()
{
    auto *group =
        named(new QGroupBox(QCoreApplication::translate("NoticeSettingsWindow", "소리와 음성")),
              "soundGroup");
    chimeCheck =
        named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "알림음 울리기")),
              "chimeCheck");
    chimeVolume = volumeSlider("chimeVolumeSlider",
                               QCoreApplication::translate("NoticeSettingsWindow", "알림음 크기"));
    voiceCheck =
        named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "알림 읽어 주기")),
              "voiceCheck");
    voiceVolume =
        volumeSlider("voiceVolumeSlider",
                     QCoreApplication::translate("NoticeSettingsWindow", "읽어 주는 목소리 크기"));
    testButton =
        named(new QPushButton(QCoreApplication::translate("NoticeSettingsWindow", "들어 보기")),
              "testSoundButton");
    testButton->setToolTip(QCoreApplication::translate("NoticeSettingsWindow",
                                                       "고른 알림음과 목소리를 지금 들려 줍니다."));
    soundMissing = named(new QLabel(tr("소리 모듈이 설치되어 있지 않아 알림음과 읽어 주기가 "
                                       "들리지 않습니다. orvane-timer-sound 패키지를 설치해 "
                                       "주세요.")),
                         "soundMissingLabel");
    soundMissing->setWordWrap(true);
    // Hidden until setSoundInstalled(false) reveals it.
    soundMissing->setVisible(false);
    // A game that takes the whole screen for itself can cover even the pop-up; the ears still hear.
    auto *fullScreenHint = named(new QLabel(tr("화면 전체를 독점하는 게임 위에는 알림 창이 보이지 "
                                               "않을 수 있으니, 그럴 때는 알림음과 읽어 주기를 "
                                               "켜 두세요.")),
                                 "fullScreenHint");
    fullScreenHint->setWordWrap(true);

    auto *grid = new QGridLayout(group);
    grid->addWidget(chimeCheck, 0, 0);
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "크기")), 0, 1);
    grid->addWidget(chimeVolume, 0, 2);
    grid->addWidget(voiceCheck, 1, 0);
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "크기")), 1, 1);
    grid->addWidget(voiceVolume, 1, 2);
    // Spans all three columns, pushed to the right edge under the sliders.
    grid->addWidget(testButton, 2, 0, 1, 3, Qt::AlignRight);
    grid->addWidget(soundMissing, 3, 0, 1, 3);
    grid->addWidget(fullScreenHint, 4, 0, 1, 3);
    // Only the slider column stretches, so any extra width goes to the sliders.
    grid->setColumnStretch(2, 1);

    // Any toggle or slider move re-reads the whole window in changed() rather than sending the one
    // value that moved.
    for (QCheckBox *check : {chimeCheck, voiceCheck})
        connect(check, &QCheckBox::toggled, this, &NoticeSettingsWindow::changed);
    for (QSlider *slider : {chimeVolume, voiceVolume})
        connect(slider, &QSlider::valueChanged, this, &NoticeSettingsWindow::changed);
    connect(testButton, &QPushButton::clicked, this, &NoticeSettingsWindow::testRequested);
    return group;
}

// Names its pair after `name`, so "x" gives "xCheck" and "xSpin"; the spin box runs from 0 to
// `maximum` and both widgets report to changed().
NoticeSettingsWindow::LeadRow NoticeSettingsWindow::leadRow(const QString &text, const char *name,
                                                            int maximum)
{
    LeadRow row;
    // The temporary QByteArray lives until the end of this full expression, and named() copies the
    // name into a QString before then.
    row.check = named(new QCheckBox(text), (QByteArray(name) + "Check").constData());
    row.minutes = named(new QSpinBox, (QByteArray(name) + "Spin").constData());
    row.minutes->setRange(0, maximum);
    row.minutes->setSuffix(QCoreApplication::translate("NoticeSettingsWindow", "분 전"));
    row.minutes->setAccessibleName(
        QCoreApplication::translate("NoticeSettingsWindow", "%1 몇 분 전").arg(text));
    connect(row.check, &QCheckBox::toggled, this, &NoticeSettingsWindow::changed);
    connect(row.minutes, &QSpinBox::valueChanged, this, &NoticeSettingsWindow::changed);
    return row;
}

QGroupBox *NoticeSettingsWindow::buildExtraGroup()
{
    auto *group =
        named(new QGroupBox(QCoreApplication::translate("NoticeSettingsWindow", "추가 알림")),
              "extraGroup");
    // leadRows[i] pairs with leadNoticeRows()[i] here, in setChoices and in choices(), so both
    // lists must keep the same length and order.
    for (const LeadNoticeRow &notice : leadNoticeRows())
        leadRows.append(leadRow(QCoreApplication::translate("Notices", notice.label), notice.name,
                                kMaxLeadMinutes));

    auto *grid = new QGridLayout(group);
    const QList<LeadNoticeRow> &notices = leadNoticeRows();
    int row = 0;
    for (; row < leadRows.size(); ++row) {
        grid->addWidget(leadRows[row].check, row, 0);
        grid->addWidget(leadRows[row].minutes, row, 1);
        // Indexing `notices` by the same row is sound only because leadRows was just built from
        // that list, one entry each.
        grid->addWidget(realMinutesLabel(QByteArray(notices[row].name) + "RealMinutes"), row, 2);
    }
    auto *hint = new QLabel(QCoreApplication::translate(
        "NoticeSettingsWindow", "아르바이트는 타이머 창에서 고른 것을 알립니다."));
    hint->setObjectName(QStringLiteral("jobLeadHint"));
    // `row` already points past the last lead row, so the hints stack below it, each spanning all
    // three columns.
    grid->addWidget(hint, row, 0, 1, 3);
    ++row;
    auto *minutesHint = new QLabel(QCoreApplication::translate(
        "NoticeSettingsWindow",
        "추가 알림의 분은 현실 시간입니다. 늘 나오는 \"변신시간 30분 전\"과 "
        "\"10분 전\" 알림의 분은 Velde 시간입니다(Velde 1분은 현실 1.5초)."));
    minutesHint->setObjectName(QStringLiteral("leadMinutesHint"));
    minutesHint->setWordWrap(true);
    grid->addWidget(minutesHint, row, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    return group;
}

QGroupBox *NoticeSettingsWindow::buildWeatherGroup(const QStringList &regionNames)
{
    auto *group =
        named(new QGroupBox(QCoreApplication::translate("NoticeSettingsWindow", "날씨 알림")),
              "weatherGroup");
    auto *layout = new QVBoxLayout(group);

    layout->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "지역")));
    auto *regions = new QGridLayout;
    for (int i = 0; i < regionNames.size(); ++i) {
        auto *check = new QCheckBox(regionNames[i]);
        // Names count from 1, as the region ids in weatherRegions do (box i stands for id i + 1).
        check->setObjectName(QStringLiteral("weatherRegionCheck%1").arg(i + 1));
        regions->addWidget(check, i / kRegionColumns, i % kRegionColumns);
        connect(check, &QCheckBox::toggled, this, &NoticeSettingsWindow::changed);
        regionChecks.append(check);
    }
    layout->addLayout(regions);

    rainCheck = named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "비")),
                      "weatherRainCheck");
    thunderCheck = named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "천둥")),
                         "weatherThunderCheck");
    clearCheck = named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "맑음")),
                       "weatherClearCheck");
    weatherLead = named(new QSpinBox, "weatherLeadSpin");
    weatherLead->setRange(0, kMaxWeatherLeadMinutes);
    weatherLead->setSuffix(QCoreApplication::translate("NoticeSettingsWindow", "분 전"));
    weatherLead->setAccessibleName(
        QCoreApplication::translate("NoticeSettingsWindow", "날씨가 바뀌기 몇 분 전"));

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "날씨")));
    for (QCheckBox *check : {rainCheck, thunderCheck, clearCheck}) {
        kinds->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &NoticeSettingsWindow::changed);
    }
    kinds->addStretch();
    kinds->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "시작")));
    kinds->addWidget(weatherLead);
    kinds->addWidget(realMinutesLabel("weatherLeadRealMinutes"));
    connect(weatherLead, &QSpinBox::valueChanged, this, &NoticeSettingsWindow::changed);
    layout->addLayout(kinds);
    return group;
}

QGroupBox *NoticeSettingsWindow::buildRemoteGroup()
{
    auto *group =
        named(new QGroupBox(QCoreApplication::translate("NoticeSettingsWindow", "원격 알림")),
              "remoteGroup");
    // Builds each of the three address fields alike.
    auto addressEdit = [this](const char *name, const QString &accessibleName,
                              const QString &example) {
        auto *edit = named(new QLineEdit, name);
        edit->setAccessibleName(accessibleName);
        edit->setPlaceholderText(example);
        edit->setMinimumWidth(320);
        // An address is all it takes to post in the channel: shown only while it is edited.
        edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        // editingFinished (Enter, or focus leaving) runs validation; textChanged below only
        // enables the test button when any typed field is non-empty after trimming, accepted or
        // not.
        connect(edit, &QLineEdit::editingFinished, this,
                &NoticeSettingsWindow::remoteAddressEdited);
        connect(edit, &QLineEdit::textChanged, this,
                [this] { remoteTestButton->setEnabled(typedRemoteChoices().hasAddress()); });
        return edit;
    };
    discordEdit = addressEdit(
        "discordUrlEdit", QCoreApplication::translate("NoticeSettingsWindow", "Discord 웹훅 주소"),
        QStringLiteral("https://discord.com/api/webhooks/…"));
    ntfyEdit = addressEdit(
        "ntfyUrlEdit", QCoreApplication::translate("NoticeSettingsWindow", "ntfy 주제 주소"),
        QCoreApplication::translate("NoticeSettingsWindow", "https://ntfy.sh/내-주제"));
    webhookEdit = addressEdit("webhookUrlEdit",
                              QCoreApplication::translate("NoticeSettingsWindow", "웹훅 주소"),
                              QStringLiteral("https://…"));
    remoteSpecifiedCheck =
        named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "기본 알림")),
              "remoteSpecifiedCheck");
    remoteLeadCheck =
        named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "추가 알림")),
              "remoteLeadCheck");
    remoteWeatherCheck =
        named(new QCheckBox(QCoreApplication::translate("NoticeSettingsWindow", "날씨 알림")),
              "remoteWeatherCheck");
    remoteTestButton =
        named(new QPushButton(QCoreApplication::translate("NoticeSettingsWindow", "보내 보기")),
              "remoteTestButton");
    remoteTestButton->setToolTip(QCoreApplication::translate(
        "NoticeSettingsWindow", "적어 둔 주소마다 시험 알림을 지금 보냅니다."));
    remoteStatus = named(new QLabel, "remoteStatusLabel");
    remoteStatus->setWordWrap(true);
    // Plain text, so problem and outcome messages are shown as written and never read as markup.
    remoteStatus->setTextFormat(Qt::PlainText);

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "Discord 웹훅")),
                    0, 0);
    grid->addWidget(discordEdit, 0, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "ntfy 주제")), 1,
                    0);
    grid->addWidget(ntfyEdit, 1, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "웹훅")), 2, 0);
    grid->addWidget(webhookEdit, 2, 1);
    auto *kinds = new QHBoxLayout;
    for (QCheckBox *check : {remoteSpecifiedCheck, remoteLeadCheck, remoteWeatherCheck}) {
        kinds->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &NoticeSettingsWindow::remoteKindsToggled);
    }
    kinds->addStretch();
    grid->addWidget(new QLabel(QCoreApplication::translate("NoticeSettingsWindow", "보낼 알림")), 3,
                    0);
    grid->addLayout(kinds, 3, 1);
    auto *outcome = new QHBoxLayout;
    outcome->addWidget(remoteStatus, 1);
    outcome->addWidget(remoteTestButton, 0, Qt::AlignTop);
    grid->addLayout(outcome, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The button stays disabled until showRemoteOutcomes runs; the request carries what is typed,
    // including addresses not yet taken.
    connect(remoteTestButton, &QPushButton::clicked, this, [this] {
        remoteStatus->setText(QCoreApplication::translate("NoticeSettingsWindow", "보내는 중…"));
        remoteTestButton->setEnabled(false);
        Q_EMIT remoteTestRequested(typedRemoteChoices());
    });
    return group;
}

void NoticeSettingsWindow::setRemoteChoices(const RemoteChoices &c)
{
    // setText and setChecked fire textChanged and toggled; with `filling` up, remoteAddressEdited
    // and remoteKindsToggled return early, and the button state is set again at the end.
    filling = true;
    // Given addresses are taken as they stand, without the check remoteAddressEdited applies.
    remoteTaken = c;
    discordEdit->setText(c.discordUrl);
    ntfyEdit->setText(c.ntfyUrl);
    webhookEdit->setText(c.webhookUrl);
    remoteSpecifiedCheck->setChecked(c.kinds & RemoteSpecified);
    remoteLeadCheck->setChecked(c.kinds & RemoteLead);
    remoteWeatherCheck->setChecked(c.kinds & RemoteWeather);
    remoteTestButton->setEnabled(c.hasAddress());
    filling = false;
}

// Addresses trimmed of surrounding spaces; the kinds are OR'ed flags, so ticking the first and
// third boxes gives RemoteSpecified | RemoteWeather.
RemoteChoices NoticeSettingsWindow::typedRemoteChoices() const
{
    RemoteChoices c;
    c.discordUrl = discordEdit->text().trimmed();
    c.ntfyUrl = ntfyEdit->text().trimmed();
    c.webhookUrl = webhookEdit->text().trimmed();
    c.kinds = (remoteSpecifiedCheck->isChecked() ? RemoteSpecified : 0) |
              (remoteLeadCheck->isChecked() ? RemoteLead : 0) |
              (remoteWeatherCheck->isChecked() ? RemoteWeather : 0);
    return c;
}

// Addresses come from remoteTaken, never from the fields, so toggling a kind cannot pass on an
// address that was refused.
RemoteChoices NoticeSettingsWindow::remoteChoices() const
{
    RemoteChoices c = remoteTaken;
    c.kinds = typedRemoteChoices().kinds;
    return c;
}

// Each target's typed address replaces the taken one only if remoteAddressProblem returns empty; a
// refused one leaves the previous taken address in place and adds a "name: problem" line.
void NoticeSettingsWindow::remoteAddressEdited()
{
    if (filling)
        return;
    const RemoteChoices typed = typedRemoteChoices();
    RemoteChoices taken = remoteChoices();
    QStringList problems;
    for (RemoteTarget target : kRemoteTargets) {
        const QString address = remoteAddress(typed, target);
        const QString problem = remoteAddressProblem(address);
        if (!problem.isEmpty()) {
            problems.append(QStringLiteral("%1: %2").arg(remoteTargetName(target), problem));
            continue;
        }
        // remoteAddress gives an assignable reference into `taken`, so this writes the chosen
        // target's field.
        remoteAddress(taken, target) = address;
    }
    // With no problems the join is empty, which clears any earlier problem or outcome text.
    remoteStatus->setText(problems.join(QLatin1Char('\n')));
    // Finishing an edit with nothing newly taken, such as leaving a field unchanged, emits
    // nothing.
    if (taken == remoteChoices())
        return;
    remoteTaken = taken;
    Q_EMIT remoteChoicesChanged(remoteChoices());
}

void NoticeSettingsWindow::remoteKindsToggled()
{
    if (filling)
        return;
    // No address check is needed here: remoteChoices() takes addresses only from remoteTaken.
    Q_EMIT remoteChoicesChanged(remoteChoices());
}

void NoticeSettingsWindow::showRemoteOutcomes(const QList<RemoteOutcome> &outcomes)
{
    QStringList lines;
    for (const RemoteOutcome &outcome : outcomes)
        lines.append(QStringLiteral("%1: %2").arg(remoteTargetName(outcome.target), outcome.text));
    // An empty outcome list still gets a line, so the "sending" text is always replaced.
    if (lines.isEmpty())
        lines.append(QCoreApplication::translate("NoticeSettingsWindow", "보낼 주소가 없습니다."));
    remoteStatus->setText(lines.join(QLatin1Char('\n')));
    // Re-enabled by what is typed now, since the fields may have changed while the test was out.
    remoteTestButton->setEnabled(typedRemoteChoices().hasAddress());
}

void NoticeSettingsWindow::setChoices(const NoticeChoices &c)
{
    filling = true;
    chimeCheck->setChecked(c.chime);
    chimeVolume->setValue(c.chimeVolume);
    voiceCheck->setChecked(c.voice);
    voiceVolume->setValue(c.voiceVolume);
    for (int i = 0; i < leadRows.size(); ++i) {
        // Each row's `choice` is a pointer to the LeadNotice member of NoticeChoices that the row
        // edits.
        const LeadNotice &lead = c.*leadNoticeRows()[i].choice;
        leadRows[i].check->setChecked(lead.on);
        leadRows[i].minutes->setValue(lead.minutes);
    }
    for (int i = 0; i < regionChecks.size(); ++i)
        regionChecks[i]->setChecked(c.weatherRegions.contains(i + 1));
    rainCheck->setChecked(c.weatherRain);
    thunderCheck->setChecked(c.weatherThunder);
    clearCheck->setChecked(c.weatherClear);
    weatherLead->setValue(c.weatherLeadMinutes);
    filling = false;
    // Called after `filling` drops, because changed() skipped it while the widgets were set.
    updateEnabled();
}

NoticeChoices NoticeSettingsWindow::choices() const
{
    NoticeChoices c;
    c.chime = chimeCheck->isChecked();
    c.chimeVolume = chimeVolume->value();
    c.voice = voiceCheck->isChecked();
    c.voiceVolume = voiceVolume->value();
    // The same pointer-to-member writes each row's check and minutes back into its own field.
    for (int i = 0; i < leadRows.size(); ++i)
        c.*leadNoticeRows()[i].choice = {leadRows[i].check->isChecked(),
                                         leadRows[i].minutes->value()};
    for (int i = 0; i < regionChecks.size(); ++i) {
        if (regionChecks[i]->isChecked())
            c.weatherRegions.append(i + 1);
    }
    c.weatherRain = rainCheck->isChecked();
    c.weatherThunder = thunderCheck->isChecked();
    c.weatherClear = clearCheck->isChecked();
    c.weatherLeadMinutes = weatherLead->value();
    return c;
}

void NoticeSettingsWindow::setSoundInstalled(bool installed)
{
    soundMissing->setVisible(!installed);
}

void NoticeSettingsWindow::changed()
{
    // Ignores the signals that setChoices itself causes.
    if (filling)
        return;
    // Enabled states first, so the widgets match the choices before anyone hears of them.
    updateEnabled();
    Q_EMIT choicesChanged(choices());
}

void NoticeSettingsWindow::updateEnabled()
{
    chimeVolume->setEnabled(chimeCheck->isChecked());
    voiceVolume->setEnabled(voiceCheck->isChecked());
    // Testing sound is offered when at least one of the chime and the voice is on.
    testButton->setEnabled(chimeCheck->isChecked() || voiceCheck->isChecked());
    for (const LeadRow &lead : std::as_const(leadRows))
        lead.minutes->setEnabled(lead.check->isChecked());
}
