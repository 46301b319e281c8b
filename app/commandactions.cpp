/*
 * Builds one QAction for each command id that the resource tables name, and keeps the actions in a
 * map keyed by id. The constructor gathers the ids first and then has each action made, with its
 * text, prompt, tooltip, icon and shortcuts looked up by that id. A triggered action only passes
 * its id to the router given at construction, so what a command does is decided elsewhere.
 */
#include "app/commandactions.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QWidget>

#include <set>
#include <string_view>

#include "platform/drawing/bitmaps.h"
#include "res/resourcetable.h"

namespace {

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The entry text of `id` in the menus, or empty when no menu lists it.
QString menuText(int id) {
    // The shot type menu is searched first, so its wording wins when both menus list the command.
    for (const res::Menu* menu : {&res::ShotTypeMenu(), &res::MainFrameMenu()}) {
        for (const res::Popup& popup : menu->popups) {
            for (const res::MenuEntry& entry : popup.entries) {
                // An entry without text does not end the search; a later entry may still supply
                // one.
                if (entry.command == id && !entry.text.empty()) {
                    return fromTable(entry.text);
                }
            }
        }
    }
    return {};
}

// A command with several accelerator rows gets all their keys, in table order; Qt shows the first
// beside the menu entry.
QList<QKeySequence> shortcutsOf(int id) {
    QList<QKeySequence> keys;
    for (const res::Accelerator& accelerator : res::Accelerators()) {
        if (accelerator.command == id) {
            keys << QKeySequence::fromString(fromTable(accelerator.keys),
                                             QKeySequence::PortableText);
        }
    }
    return keys;
}

// The toolbar image of `id`: its 21 x 15 cell of bitmap 128, whose ground
// (the field grey) shows the toolbar's own background.
QIcon toolbarIconOf(int id) {
    // Counts buttons only, because separators have no cell in the strip. With entries A,
    // separator, B, the image of B is cell 1 and starts at x = 21.
    int cell = 0;
    for (const int entry : res::ToolbarEntries()) {
        if (entry == res::kSeparator) {
            continue;
        }
        if (entry == id) {
            const QImage& strip = platform::Bitmap(IDR_MAINFRAME);
            if (strip.isNull()) {
                return {};
            }
            // The copy leaves the shared strip untouched, and ARGB32 gives each pixel an alpha
            // byte and the layout that the QRgb access below relies on.
            QImage image = strip
                               .copy(cell * res::kToolbarButtonWidth, 0, res::kToolbarButtonWidth,
                                     res::kToolbarButtonHeight)
                               .convertToFormat(QImage::Format_ARGB32);
            const QRgb ground = qRgb(192, 192, 192);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // Alpha is masked off so that only the colour is compared; writing 0 makes the
                    // pixel fully transparent.
                    if ((line[x] & 0x00FFFFFFu) == (ground & 0x00FFFFFFu)) {
                        line[x] = 0;
                    }
                }
            }
            return QIcon(QPixmap::fromImage(image));
        }
        ++cell;
    }
    return {};
}

// Every command any table names: menus, accelerators, toolbar, and the
// recent file entries.
std::set<int> commandIds() {
    // A set, so a command found in a menu and on the toolbar still gets a single action.
    std::set<int> ids;
    for (const res::Menu* menu : {&res::MainFrameMenu(), &res::ShotTypeMenu()}) {
        for (const res::Popup& popup : menu->popups) {
            for (const res::MenuEntry& entry : popup.entries) {
                if (entry.command != 0) {
                    ids.insert(entry.command);
                }
            }
        }
    }
    for (const res::Accelerator& accelerator : res::Accelerators()) {
        ids.insert(accelerator.command);
    }
    for (const int entry : res::ToolbarEntries()) {
        if (entry != res::kSeparator) {
            ids.insert(entry);
        }
    }
    for (int index = 0; index < CCommandActions::kRecentFileEntries; ++index) {
        ids.insert(CCommandActions::RecentFileId(index));
    }
    return ids;
}

}  // namespace

CCommandActions::CCommandActions(QWidget& owner, Router router) : m_router(std::move(router)) {
    for (const int id : commandIds()) {
        m_actions[id] = make(owner, id);
    }
}

int CCommandActions::RecentFileId(int index) { return ID_FILE_MRU_FILE1 + index; }

QString CCommandActions::CommandName(int id) {
    const std::string_view name = res::CommandName(id);
    if (!name.empty()) {
        return fromTable(name);
    }
    // Recent file ids without a table name are numbered from 1: ID_FILE_MRU_FILE1 + 2 becomes
    // "ID_FILE_MRU_FILE3".
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16) {
        return QStringLiteral("ID_FILE_MRU_FILE%1").arg(id - ID_FILE_MRU_FILE1 + 1);
    }
    return QStringLiteral("ID_%1").arg(id);
}

QAction* CCommandActions::make(QWidget& owner, int id) {
    // The owner is the Qt parent and deletes the action; the map only refers to it.
    auto* action = new QAction(&owner);
    action->setObjectName(CommandName(id));
    const QString tooltip = fromTable(res::TooltipOf(id));
    QString text = menuText(id);
    if (text.isEmpty()) {
        text = tooltip.isEmpty() ? action->objectName() : tooltip;
    }
    action->setText(text);
    action->setStatusTip(fromTable(res::PromptOf(id)));
    if (!tooltip.isEmpty()) {
        action->setToolTip(tooltip);
    }
    action->setIcon(toolbarIconOf(id));
    action->setIconVisibleInMenu(false);
    action->setShortcuts(shortcutsOf(id));
    // A shortcut works only while its action belongs to a widget, so commands found in the
    // accelerator table alone need this too.
    owner.addAction(action);
    // The lambda uses this object's router, so no action may be triggered once this object is
    // gone.
    QObject::connect(action, &QAction::triggered, &owner, [this, id] { m_router(id); });
    return action;
}

// Null for an id that had no action made, so callers must check.
QAction* CCommandActions::Action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QList<QAction*> CCommandActions::All() const {
    QList<QAction*> actions;
    for (const auto& [id, action] : m_actions) {
        actions << action;
    }
    return actions;
}

QList<int> CCommandActions::Ids() const {
    QList<int> ids;
    for (const auto& [id, action] : m_actions) {
        ids << id;
    }
    return ids;
}
