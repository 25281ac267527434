// Two leaks of our own, one in a test function and one in a widget's event handler, so that
// frames of Qt's modules (the test runner's, the event dispatch's) lie on their allocation
// stacks as they do under the desktop code's allocations. The sanitizer build runs this with
// the Qt tests' leak suppressions and expects both reported: a suppression that named one of
// Qt's modules would hide them, and every leak of ours with them.
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {
int* volatile lost = nullptr;

class CLeakingWidget : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QWidget::event(event);
        lost = new int[16];
        lost = nullptr;
        return true;
    }
};
} // namespace

class LeakProbe : public QObject {
    Q_OBJECT
private slots:
    void leakInATestFunctionAndAnEventHandler() {
        lost = new int[16];
        lost = nullptr;
        CLeakingWidget widget;
        QEvent event(QEvent::User);
        QApplication::sendEvent(&widget, &event);
    }
};

QTEST_MAIN(LeakProbe)
#include "LeakProbe.moc"
