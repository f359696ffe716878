/*
 * Shows a list of agenda entries against a reference time as a flat four-column table. setEntries
 * swaps in a whole new list and time with a model reset; advanceTo only moves the time on, removes
 * passed entries from the front with row-removal notices and reports the countdown column as
 * changed. data builds each cell from the entry and that time, and the chosen job's rows get a
 * bold font and a tinted background.
 */
#include "ui/agendamodel.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>

namespace
{

const QColor kChosenRow(226, 240, 255);

// Two-digit month and day and 24-hour time with seconds.
QString clockText(const QDateTime &t)
{
    return t.toString(QStringLiteral("MM/dd HH:mm:ss"));
}

} // namespace

void AgendaModel::setEntries(const QList<AgendaEntry> &entries, const QDateTime &at)
{
    beginResetModel();
    shown = entries;
    now = at;
    endResetModel();
}

void AgendaModel::advanceTo(const QDateTime &at)
{
    now = at;
    int passed = 0;
    // Only the leading run of passed entries is counted; the loop stops at the first entry with
    // zero or more seconds left, e.g. seconds left -5, -1, 0, 30 gives passed = 2 and rows 0..1
    // removed.
    while (passed < shown.size() && agendaSecondsLeft(shown[passed], now) < 0)
        ++passed;
    if (passed > 0) {
        beginRemoveRows(QModelIndex(), 0, passed - 1);
        shown.erase(shown.begin(), shown.begin() + passed);
        endRemoveRows();
    }
    // Only the countdown depends on `now`, and the accessible text includes it, so those two roles
    // of that column are refreshed; an empty list is skipped because index(-1, …) would be
    // invalid.
    if (!shown.isEmpty())
        emit dataChanged(index(0, CountdownColumn), index(int(shown.size()) - 1, CountdownColumn),
                         {Qt::DisplayRole, Qt::AccessibleTextRole});
}

int AgendaModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent gets no rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(shown.size());
}

int AgendaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AgendaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= shown.size())
        return QVariant();
    const AgendaEntry &entry = shown[index.row()];
    // Computed once for every role because both the display text and the accessible sentence use
    // it.
    const QString countdown = QCoreApplication::translate("AgendaModel", "%1 후")
                                  .arg(agendaCountdown(agendaSecondsLeft(entry, now)));
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return clockText(entry.at);
        case VeldeColumn:
            return QStringLiteral("Velde ") + agendaVeldeTime(entry);
        case CountdownColumn:
            return countdown;
        case TitleColumn:
            return entry.chosen ? QCoreApplication::translate("AgendaModel", "%1 (선택)")
                                      .arg(agendaEntryTitle(entry))
                                : agendaEntryTitle(entry);
        }
        // An unknown column falls through to the empty QVariant at the end.
        break;
    case Qt::AccessibleTextRole:
        // The whole entry from whichever cell has the focus.
        return (entry.chosen ? QCoreApplication::translate("AgendaModel", "%1 (선택한 아르바이트)")
                                   .arg(agendaEntryTitle(entry))
                             : agendaEntryTitle(entry)) +
               QStringLiteral(", ") + clockText(entry.at) + QStringLiteral(", Velde ") +
               agendaVeldeTime(entry) + QStringLiteral(", ") + countdown;
    case Qt::ToolTipRole:
        // A tooltip only for weekday-change entries that carry a detail text.
        if (entry.kind == AgendaKind::WeekdayChanges && !entry.detail.isEmpty())
            return entry.detail;
        break;
    case Qt::FontRole:
        if (entry.chosen) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::BackgroundRole:
        if (entry.chosen)
            return QBrush(kChosenRow);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant AgendaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return QCoreApplication::translate("AgendaModel", "현실 시간");
    case VeldeColumn:
        return QStringLiteral("Velde");
    case CountdownColumn:
        return QCoreApplication::translate("AgendaModel", "남은 시간");
    case TitleColumn:
        return QCoreApplication::translate("AgendaModel", "일정");
    }
    return QVariant();
}
