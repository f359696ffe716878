/*
 * Ties four player actions to their stored key texts and to desktop-wide grabs. readHotkey and
 * writeHotkey move combinations between the settings rows and Qt's portable text.
 * makePlatformHotkeyBackend picks a back-end, and GlobalHotkeys owns it. GlobalHotkeys keeps one
 * slot per action, indexed by the action's enum value. That same value is the id passed to grab
 * and release and handed back through `pressed`, which turns it into `triggered`. assign releases
 * what an action held before taking the new combination, and the destructor releases whatever is
 * still active.
 */
#include "components/globalhotkeys.h"

#include "data/logging.h"
#include "data/settingsstore.h"

namespace
{
// The order of kHotkeyActions.
const StringSetting kRows[] = {
    {"hotkeys", "toggleWindow", "Ctrl+Alt+O"},
    {"hotkeys", "clickThrough", "Ctrl+Alt+T"},
    {"hotkeys", "planner", "Ctrl+Alt+P"},
    {"hotkeys", "speakNext", "Ctrl+Alt+N"},
};
// Rows are indexed by the action's enum value, so there must be exactly one row per action, in the
// same order.
static_assert(std::size(kRows) == kHotkeyActions.size());

int indexOf(HotkeyAction action)
{
    // The enumerators count 0 to 3 in the order of kHotkeyActions (ToggleWindow = 0 … SpeakNext =
    // 3). This value serves both as the array index and as the back-end id.
    return int(action);
}

// Where the platform offers no global keys: every grab is refused as unavailable.
class NoHotkeyBackend : public HotkeyBackend
{
  public:
    // Reporting unavailable makes assign stop at State::Unavailable, so grab is never reached
    // through GlobalHotkeys.
    bool available() const override { return false; }
    Grab grab(int, QKeyCombination) override { return Grab::Unsupported; }
    void release(int) override {}
};
} // namespace

// Each platform's back-end, in its own file; null where the platform has none.
std::unique_ptr<HotkeyBackend> makeX11HotkeyBackend();
std::unique_ptr<HotkeyBackend> makeWindowsHotkeyBackend();

std::unique_ptr<HotkeyBackend> makePlatformHotkeyBackend()
{
    // Windows is tried first, then X11. The fallback means the returned back-end is never null.
    std::unique_ptr<HotkeyBackend> backend = makeWindowsHotkeyBackend();
    if (!backend)
        backend = makeX11HotkeyBackend();
    if (!backend) {
        qCInfo(lcHotkeys) << "this desktop offers no global key combinations";
        backend = std::make_unique<NoHotkeyBackend>();
    }
    return backend;
}

bool isDesktopCombination(QKeyCombination combination)
{
    const Qt::Key key = combination.key();
    // F1–F35 and Pause pass on their own. Otherwise Ctrl, Alt or Meta is required: Ctrl+A passes,
    // while A and Shift+A do not, since Shift is not in the mask.
    if ((key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Pause)
        return true;
    return combination.keyboardModifiers() &
           (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

const StringSetting &hotkeySetting(HotkeyAction action)
{
    return kRows[indexOf(action)];
}

QKeySequence readHotkey(const SettingsStore &settings, HotkeyAction action)
{
    const StringSetting &row = hotkeySetting(action);
    // An empty text means the player chose none, so no parsing is attempted.
    const QString text = settings.value(row);
    if (text.isEmpty())
        return {};
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A series of chords, such as two comma-separated combinations (count 2), or a text that
    // parses to Key_unknown, is refused and logged with its settings path.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        qCWarning(lcHotkeys) << settingPath(row.group, row.name) << "=" << text
                             << "is no key combination - using none";
        return {};
    }
    return sequence;
}

void writeHotkey(SettingsStore &settings, HotkeyAction action, const QKeySequence &sequence)
{
    // An empty sequence is stored as an empty text, which readHotkey reads back as none.
    settings.setValue(hotkeySetting(action), sequence.toString(QKeySequence::PortableText));
}

GlobalHotkeys::GlobalHotkeys(std::unique_ptr<HotkeyBackend> backend, QObject *parent)
    : QObject(parent), backend(std::move(backend))
{
    // The back-end reports the id it was given in grab. Ids outside 0–3 are dropped. The lambda
    // captures `this`, and the back-end is owned by this object.
    this->backend->pressed = [this](int id) {
        if (id >= 0 && id < int(kHotkeyActions.size()))
            Q_EMIT triggered(kHotkeyActions[id]);
    };
}

GlobalHotkeys::~GlobalHotkeys()
{
    // Only Active slots were ever grabbed, so only they are released.
    for (HotkeyAction action : kHotkeyActions)
        if (held[indexOf(action)].state == State::Active)
            backend->release(indexOf(action));
}

bool GlobalHotkeys::available() const
{
    return backend->available();
}

GlobalHotkeys::State GlobalHotkeys::assign(HotkeyAction action, const QKeySequence &sequence)
{
    Slot &slot = held[indexOf(action)];
    // The old grab is freed before anything else, so it is gone even when the new combination
    // fails or is empty.
    if (slot.state == State::Active)
        backend->release(indexOf(action));
    // Only the first combination counts: a desktop-wide key is one chord, never a series.
    slot.sequence = sequence.isEmpty() ? QKeySequence() : QKeySequence(sequence[0]);
    // The name is taken from the trimmed single-chord sequence and is used only in the log lines
    // below.
    const QString name = slot.sequence.toString(QKeySequence::PortableText);
    if (slot.sequence.isEmpty()) {
        slot.state = State::None;
    } else if (!backend->available()) {
        slot.state = State::Unavailable;
    } else if (!isDesktopCombination(slot.sequence[0])) {
        slot.state = State::Bare;
        qCInfo(lcHotkeys) << name << "has no Ctrl, Alt or logo key - not taken";
    } else {
        switch (backend->grab(indexOf(action), slot.sequence[0])) {
        case HotkeyBackend::Grab::Done:
            slot.state = State::Active;
            break;
        case HotkeyBackend::Grab::Taken:
            slot.state = State::Taken;
            qCInfo(lcHotkeys) << name << "is held by another program - not taken";
            break;
        case HotkeyBackend::Grab::Unsupported:
            slot.state = State::Unsupported;
            qCInfo(lcHotkeys) << name << "cannot be taken on this desktop";
            break;
        }
    }
    // This is emitted after every assign, even when the state stays the same.
    Q_EMIT stateChanged(action);
    return slot.state;
}

QKeySequence GlobalHotkeys::sequence(HotkeyAction action) const
{
    return held[indexOf(action)].sequence;
}

GlobalHotkeys::State GlobalHotkeys::state(HotkeyAction action) const
{
    return held[indexOf(action)].state;
}
