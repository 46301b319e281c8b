#pragma once
// One QAction for every command the program offers, each made by one
// function from the command's row (res::CommandRow): object name = the
// command's name ("ID_FIRE_SHOT"), text from its menu entry (or its tooltip
// where it has no entry), status tip = its prompt, tooltip, toolbar image from
// bitmap 128 and shortcuts from its keys. Triggering an action hands its id to
// the router, which finds the handler.

#include <QList>
#include <QString>

#include <functional>
#include <map>

class QAction;
class QWidget;

namespace res {
struct CommandRow;
}

class CommandActions {
public:
    using Router = std::function<void(int id)>;

    // Makes the actions as children of `owner` and adds them to it, so their
    // shortcuts work wherever the focus is in the owner's window.
    CommandActions(QWidget& owner, Router router);
    CommandActions(const CommandActions&) = delete;
    CommandActions& operator=(const CommandActions&) = delete;

    // The action of command `id`; null for a command the tables don't name.
    QAction* action(int id) const;
    QList<QAction*> all() const;
    // Every command id with an action, ascending.
    QList<int> ids() const;

    // The ids of the recent file entries (ID_FILE_MRU_FILE1 and on), one per
    // entry of the list.
    static int recentFileId(int index);
    static constexpr int kRecentFileEntries = 4;

    // The name of command `id` as the program spells it.
    static QString commandName(int id);

private:
    QAction* make(QWidget& owner, const res::CommandRow& row);

    Router m_router;
    std::map<int, QAction*> m_actions;
};
