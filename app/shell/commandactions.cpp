#include "app/shell/commandactions.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QWidget>

#include <string_view>

#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

namespace {

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QList<QKeySequence> shortcutsOf(const res::CommandRow& row) {
    QList<QKeySequence> keys;
    for (const std::string_view key : row.keys) {
        if (!key.empty()) {
            keys << QKeySequence::fromString(fromTable(key), QKeySequence::PortableText);
        }
    }
    return keys;
}

// The toolbar image of a command: its 21 x 15 cell of bitmap 128, whose
// ground (the field grey) shows the toolbar's own background.
QIcon toolbarIconOf(const res::CommandRow& row) {
    if (row.toolbarCell == res::kNoToolbarCell) {
        return {};
    }
    const QImage& strip = platform::bitmap(IDR_MAINFRAME);
    if (strip.isNull()) {
        return {};
    }
    QImage image = strip
                       .copy(row.toolbarCell * res::kToolbarButtonWidth, 0,
                             res::kToolbarButtonWidth, res::kToolbarButtonHeight)
                       .convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == (ground & 0x00FFFFFFu)) {
                line[x] = 0;
            }
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

bool isRecentFileEntry(int id) {
    return id >= CommandActions::recentFileId(0) &&
           id < CommandActions::recentFileId(CommandActions::kRecentFileEntries);
}

}  // namespace

CommandActions::CommandActions(QWidget& owner, Router router) : m_router(std::move(router)) {
    // An action for each command a menu entry, key or toolbar button offers,
    // and for each entry of the recent file list, which takes the place of
    // the menu's first recent file entry.
    for (const res::CommandRow& row : res::commandRows()) {
        if (row.offered() || isRecentFileEntry(row.id)) {
            m_actions[row.id] = make(owner, row);
        }
    }
}

int CommandActions::recentFileId(int index) { return ID_FILE_MRU_FILE1 + index; }

QString CommandActions::commandName(int id) {
    const std::string_view name = res::commandName(id);
    return name.empty() ? QStringLiteral("ID_%1").arg(id) : fromTable(name);
}

QAction* CommandActions::make(QWidget& owner, const res::CommandRow& row) {
    auto* action = new QAction(&owner);
    action->setObjectName(fromTable(row.name));
    // A command no menu lists is called by its tooltip, or failing that by
    // its name.
    const QString tooltip = fromTable(row.tooltip);
    QString text = fromTable(row.menuText);
    if (text.isEmpty()) {
        text = tooltip.isEmpty() ? action->objectName() : tooltip;
    }
    action->setText(text);
    action->setStatusTip(fromTable(row.prompt));
    if (!tooltip.isEmpty()) {
        action->setToolTip(tooltip);
    }
    action->setIcon(toolbarIconOf(row));
    action->setIconVisibleInMenu(false);
    action->setShortcuts(shortcutsOf(row));
    owner.addAction(action);
    const int id = row.id;
    QObject::connect(action, &QAction::triggered, &owner, [this, id] { m_router(id); });
    return action;
}

QAction* CommandActions::action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QList<QAction*> CommandActions::all() const {
    QList<QAction*> actions;
    for (const auto& [id, action] : m_actions) {
        actions << action;
    }
    return actions;
}

QList<int> CommandActions::ids() const {
    QList<int> ids;
    for (const auto& [id, action] : m_actions) {
        ids << id;
    }
    return ids;
}
