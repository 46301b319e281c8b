/*
 * Ends a widget test by flushing deferred deletions and pending events, then closes and reports
 * the top-level windows still visible.
 */
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quelvartest {

void WidgetTest::TearDown() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QStringList left;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            left << QString::fromLatin1(widget->metaObject()->className()) + " '" +
                        widget->windowTitle() + "'";
            widget->close();
        }
    }
    EXPECT_TRUE(left.isEmpty()) << "windows left open: " << left.join(", ").toStdString();
    // Closing a widget that has WA_DeleteOnClose only queues its deletion, so the queue is emptied
    // again here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace quelvartest
