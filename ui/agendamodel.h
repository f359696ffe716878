#pragma once

#include "engine/agenda.h"

#include <QAbstractTableModel>
#include <QDateTime>

// The agenda as table rows: real time, Velde time, countdown, title; the chosen job's rows bold
// on a tint, and each row readable to a screen reader as one sentence.
class AgendaModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { TimeColumn, VeldeColumn, CountdownColumn, TitleColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(const QList<AgendaEntry> &entries, const QDateTime &now);
    // Moves the countdowns on to `now` and drops the entries that have passed.
    void advanceTo(const QDateTime &now);
    const QList<AgendaEntry> &entries() const { return shown; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QList<AgendaEntry> shown;
    QDateTime now;
};
