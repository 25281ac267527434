// How the graph view answers the document's hints and its own commands: which part of
// the window it repaints and whether it erases first, the view menu, the size editors
// and the clipboard.
#include "GraphViewTestFixture.h"

#include "model/baselib/Shape.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

namespace {
// A graph view that remembers the region of every paint.
class CRecordingGraphView : public CGraphView {
public:
    using CGraphView::CGraphView;
    // One entry for each paint event, in order. Tests clear it before the action they watch, so
    // what it holds afterwards comes from that action.
    std::vector<QRegion> paints;

protected:
    // The region is noted before the base class paints, and the painting itself is unchanged, so
    // pictures taken from the screen stay genuine.
    void paintEvent(QPaintEvent* event) override {
        paints.push_back(event->region());
        CGraphView::paintEvent(event);
    }
};

// A host whose parameter editor answers with a scripted value (or Cancel).
class CEditingHost : public CTestHost {
public:
    // The name is recorded even when the answer is Cancel, which lets a test see that the editor
    // was asked for. A negative answer returns false before Set is reached, so the parameter keeps
    // its value.
    bool EditLongParameter(CLongParameter& parameter) override {
        edited.push_back(parameter.GetName());
        return answer >= 0 && parameter.Set(answer);
    }
    // Negative stands for Cancel, which is also what a host without a script answers.
    long answer = -1;
    std::vector<std::string> edited;
};

// A 400 x 400 view that is really shown, since a hidden widget gets no paint events. Tests wait
// for its window to be exposed, make their changes, call Settle() and only then do what they want
// to measure. The project comes before the view in the members so that it outlives it.
struct SShownView {
    SShownView() : view(&test.project) {
        view.resize(400, 400);
        view.show();
    }
    // Lets pending paints happen, then forgets them.
    void Settle() {
        QApplication::processEvents();
        view.paints.clear();
    }
    // Runs the event loop so that queued updates are painted, then unites the regions, as the
    // painting may come in more than one event. An empty result means that nothing was repainted
    // since Settle().
    QRegion PaintedAfterwards() {
        QApplication::processEvents();
        QRegion painted;
        for (const QRegion& region : view.paints)
            painted += region;
        return painted;
    }
    // The window's picture as it stands, without painting it anew.
    QImage OnScreen() const {
        // Grabbing the window reads pixels already there, where QWidget::grab() would paint the
        // widget again and hide whatever had not been erased. The fixed format lets two pictures
        // be compared directly.
        return view.screen()
            ->grabWindow(view.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    STestProject test;
    CRecordingGraphView view;
};
} // namespace

class CGraphViewUpdateTest : public QObject {
    Q_OBJECT
private slots:
    void HintsRepaintWhatTheyName_data();
    void HintsRepaintWhatTheyName();
    void RedrawPaintsOnlyWhatIsPendingAtOnce();
    void NegativeHintErasesFirst();
    void SwitchingDistancesOffErases();
    void ViewMenuHasTheItemsInOrder();
    void ViewMenuSwitchesAndChecks();
    void RightButtonReleaseOpensViewMenuUnlessZooming();
    void SizeEditorsGoThroughTheHost_data();
    void SizeEditorsGoThroughTheHost();
    void CopyPutsThePictureOnTheClipboard();
};

void CGraphViewUpdateTest::HintsRepaintWhatTheyName_data() {
    QTest::addColumn<EViewHint>("hint");
    QTest::addColumn<QString>("object");  // "facility", "tour", "none" or "other"
    QTest::addColumn<QString>("painted"); // "symbol", "tour", "all" or "nothing"
    QTest::newRow("3 with a facility") << EViewHint::kRepaintGraph << "facility"
                                       << "symbol";
    QTest::newRow("-3 with a facility") << EViewHint::kEraseAndRepaintGraph << "facility"
                                        << "symbol";
    QTest::newRow("3 with a tour") << EViewHint::kRepaintGraph << "tour"
                                   << "tour";
    // Hint 0 stands for everything, yet an object passed with it still narrows the repaint to that
    // object's rectangle.
    QTest::newRow("0 with a facility") << EViewHint::kEverything << "facility"
                                       << "symbol";
    QTest::newRow("3 without object") << EViewHint::kRepaintGraph << "none"
                                      << "all";
    QTest::newRow("0 without object") << EViewHint::kEverything << "none"
                                      << "all";
    QTest::newRow("3 with another object") << EViewHint::kRepaintGraph << "other"
                                           << "nothing";
    QTest::newRow("1 notes") << EViewHint::kNotes << "none"
                             << "nothing";
    QTest::newRow("2 statistics") << EViewHint::kStatisticsRow << "facility"
                                  << "nothing";
}

void CGraphViewUpdateTest::HintsRepaintWhatTheyName() {
    QFETCH(EViewHint, hint);
    QFETCH(QString, object);
    QFETCH(QString, painted);
    SShownView shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    CNode* a = shown.test.Add(300, 300);
    shown.test.Add(700, 300);
    shown.test.Add(600, 800);
    shown.test.ComputeDistances();
    // The tour joins the first and third nodes, so its bounding rectangle leaves out the second at
    // x = 700 and is clearly smaller than the window.
    CTour* tour = shown.test.MakeTour({0, 2}, false);
    CObject other;
    // Clears away the paints from showing the window, which would otherwise be counted as an
    // answer to the hint.
    shown.Settle();
    // The casts give the branches the common type CObject*, which the conditional operator needs.
    // The plain CObject is neither a facility nor a tour, and the view must ignore it.
    CObject* target = object == "facility" ? static_cast<CObject*>(a)
                      : object == "tour"   ? static_cast<CObject*>(tour)
                      : object == "other"  ? &other
                                           : nullptr;
    shown.test.project.UpdateAllViews(nullptr, hint, target);
    const QRegion region = shown.PaintedAfterwards();

    const CViewMapping mapping = shown.view.GetMapping();
    if (painted == "nothing") {
        QVERIFY(region.isEmpty());
    } else if (painted == "all") {
        // Compares the region itself and not just its bounds, so that a hole in the repaint would
        // show.
        QCOMPARE(region, QRegion(shown.view.rect()));
    } else {
        const SRect& rect = painted == "symbol" ? a->symbolRect : tour->boundingRect;
        // The rectangle on the screen, and at most the pixel around it for the outline.
        const QRect onScreen = mapping.ToDevice(rect);
        // Two bounds work together: this one fails if part of the object is left stale, the next
        // if more than a pixel around it is repainted.
        QVERIFY(region.boundingRect().contains(onScreen));
        QVERIFY(onScreen.adjusted(-1, -1, 1, 1).contains(region.boundingRect()));
    }
}

void CGraphViewUpdateTest::RedrawPaintsOnlyWhatIsPendingAtOnce() {
    SShownView shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    CNode* a = shown.test.Add(300, 300);
    shown.test.Add(700, 300);
    shown.Settle();
    // With no update queued, a redraw has nothing to do. It flushes what is pending and does not
    // itself ask for a repaint.
    shown.test.project.RedrawAllGraphicalViews();
    QVERIFY2(shown.view.paints.empty(), "nothing pending: nothing painted");
    // This only marks the facility's rectangle as needing paint. The redraw on the next line
    // paints it synchronously, so no event processing may come between here and the checks.
    shown.test.project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, a);
    shown.test.project.RedrawAllGraphicalViews();
    // Painted before any event processing, and only the facility's rectangle.
    QCOMPARE(shown.view.paints.size(), size_t(1));
    const QRect onScreen = shown.view.GetMapping().ToDevice(a->symbolRect);
    QVERIFY(shown.view.paints[0].boundingRect().contains(onScreen));
    QVERIFY(onScreen.adjusted(-1, -1, 1, 1).contains(shown.view.paints[0].boundingRect()));
}

void CGraphViewUpdateTest::NegativeHintErasesFirst() {
    SShownView shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    CNode* a = shown.test.Add(500, 500);
    // A large symbol puts its centre well inside the filled area, away from outline and edge
    // smoothing, so the exact colour can be compared.
    a->SetSymbolSize(60);
    // Adding a node to the project repaints nothing by itself, so the whole view is asked to draw
    // it before the starting picture is checked.
    shown.test.project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, nullptr);
    shown.Settle();
    const QPoint centre = shown.view.GetMapping().ToDevice(a->viewPoint).toPoint();
    QCOMPARE(shown.OnScreen().pixelColor(centre), ToColor(a->color.GetRgb()));

    // A facility that no longer draws a symbol: hint 3 draws over the old picture ...
    a->shape = 7;
    shown.test.project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, a);
    // Makes sure that a paint did take place. Otherwise the unchanged colour below could just mean
    // that the hint was ignored.
    QVERIFY(!shown.PaintedAfterwards().isEmpty());
    QCOMPARE(shown.OnScreen().pixelColor(centre), ToColor(a->color.GetRgb()));
    // ... and hint -3 erases it first.
    shown.Settle();
    shown.test.project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, a);
    QVERIFY(!shown.PaintedAfterwards().isEmpty());
    // White is the erased background. With no symbol drawn over it any more, it shows at the
    // centre.
    QCOMPARE(shown.OnScreen().pixelColor(centre), QColor(Qt::white));
}

void CGraphViewUpdateTest::SwitchingDistancesOffErases() {
    SShownView shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    shown.test.Add(100, 500);
    shown.test.Add(900, 500);
    shown.test.ComputeDistances();
    shown.test.MakeTour({0, 1}, false);
    // Brings nodes and tour onto the screen first, so that the two pictures compared later differ
    // by the distances alone.
    shown.test.project.UpdateAllViews(nullptr, EViewHint::kEverything, nullptr);
    shown.Settle();
    const QImage without = shown.OnScreen();
    shown.view.ToggleLinkDistances();
    // The switch repaints at once, without waiting for the event loop.
    QVERIFY(!shown.view.paints.empty());
    const QImage with = shown.OnScreen();
    QVERIFY(with != without);
    shown.view.ToggleLinkDistances();
    // The whole picture must match the one from before. Drawing over the old contents without
    // erasing would leave the digits of the distance behind.
    QCOMPARE(shown.OnScreen(), without);
}

void CGraphViewUpdateTest::ViewMenuHasTheItemsInOrder() {
    SShownView shown;
    QStringList texts;
    // Separators have no text, so a dash stands for them and their places are compared along with
    // the items.
    for (const QAction* action : shown.view.GetViewMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    const QStringList expected = {"Node &Labels",
                                  "E&dge Labels",
                                  "&Grid",
                                  "&Map",
                                  "-",
                                  "&Edges",
                                  "Label &Size...",
                                  "-",
                                  "&Zoom",
                                  "Zoom &Previous",
                                  "Zoom &Original",
                                  "-",
                                  "&Print...\tCtrl+P",
                                  "&Copy\tCtrl+C",
                                  "&Redraw\tCtrl+R"};
    QCOMPARE(texts, expected);
}

void CGraphViewUpdateTest::ViewMenuSwitchesAndChecks() {
    SShownView shown;
    CGraphView& view = shown.view;
    // Finds an item by its full text, ampersand included, and gives null if there is none, so the
    // texts used below must equal those in the menu. The menu is fetched anew for each lookup.
    auto action = [&](const QString& text) {
        for (QAction* a : view.GetViewMenu()->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    action("Node &Labels")->trigger();
    action("E&dge Labels")->trigger();
    action("&Grid")->trigger();
    action("&Map")->trigger();
    action("&Edges")->trigger();
    // Each item was triggered once. Labels, distances, grid and map start switched off, while
    // edges start switched on, so the same click hides them.
    QVERIFY(view.LabelsShown() && view.LinkDistancesShown() && view.GridShown() && view.MapShown());
    QVERIFY(!view.EdgesShown());
    // The draw status carries the flags for labels and distances only. Grid and map are on at this
    // point too, but do not appear in it.
    QCOMPARE(view.GetDrawStatus(), CGraphView::kDrawLabels | CGraphView::kDrawLinkDistances);
    QVERIFY(action("Node &Labels")->isChecked());
    QVERIFY(action("E&dge Labels")->isChecked());
    QVERIFY(!action("&Edges")->isChecked());
    // Without a zoom there is nothing to go back to, so both items are disabled until ZoomTo is
    // called.
    QVERIFY(!action("Zoom &Previous")->isEnabled());
    QVERIFY(!action("Zoom &Original")->isEnabled());
    view.ZoomTo(SRect{0, -500, 500, 0});
    QVERIFY(action("Zoom &Previous")->isEnabled());
    QVERIFY(action("Zoom &Original")->isEnabled());
    action("Zoom &Original")->trigger();
    QVERIFY(!view.IsZoomed());
    action("&Zoom")->trigger();
    QVERIFY(view.IsZooming());
    action("Node &Labels")->trigger();
    QVERIFY(!view.LabelsShown());
    QVERIFY(!action("Node &Labels")->isChecked());
}

void CGraphViewUpdateTest::RightButtonReleaseOpensViewMenuUnlessZooming() {
    SShownView shown;
    CGraphView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QMenu* menu = view.GetViewMenu();
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    // The press alone must not open the menu; the release does.
    QVERIFY(!menu->isVisible());
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    QVERIFY(menu->isVisible());
    // Hidden again so that the last check of this test cannot be answered by the menu opened here.
    menu->hide();
    // While a zoom rectangle is awaited the right button gives up the zoom, with no menu.
    view.StartZoom();
    // A click is a press and a release, so without the pending zoom this would open the menu just
    // as above.
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 60));
    QVERIFY(!view.IsZooming());
    QVERIFY(!menu->isVisible());
}

void CGraphViewUpdateTest::SizeEditorsGoThroughTheHost_data() {
    QTest::addColumn<bool>("labelSize");
    QTest::addColumn<long>("answer");
    QTest::newRow("label size OK") << true << 40L;
    QTest::newRow("label size Cancel") << true << -1L;
    QTest::newRow("grid size OK") << false << 100L;
    QTest::newRow("grid size Cancel") << false << -1L;
}

// Builds its own host and project instead of using SShownView, because it needs the scripted
// editor and two views of the same project. The flow is from the view's command to the host, which
// sets the parameter or refuses, and then to the project, which repaints its views.
void CGraphViewUpdateTest::SizeEditorsGoThroughTheHost() {
    QFETCH(bool, labelSize);
    QFETCH(long, answer);
    CEditingHost host;
    host.answer = answer;
    CRovanDoc project;
    host.SetDocument(&project);
    project.SetWorld(0, CLonLatRect(0, 0, 1000, 1000));
    project.InitializeParameters(true);
    CRecordingGraphView view(&project);
    CRecordingGraphView other(&project);
    view.resize(200, 200);
    other.resize(200, 200);
    view.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Lets the first paints of both windows finish before the lists are cleared, so that any entry
    // found later was caused by the edit.
    QApplication::processEvents();
    view.paints.clear();
    other.paints.clear();
    CLongParameter& parameter = labelSize ? project.labelSizeParam : project.gridSizeParam;
    // Read before the edit, since after Cancel the parameter must still hold exactly this value.
    const long before = parameter.Get();

    labelSize ? view.EditLabelSize() : view.EditGridSize();
    QApplication::processEvents();
    // The editor is asked exactly once and for the right parameter, whether or not the answer is
    // accepted.
    QCOMPARE(host.edited, std::vector<std::string>{labelSize ? "Label Size" : "Grid Size"});
    const bool accepted = answer >= 0;
    QCOMPARE(parameter.Get(), accepted ? answer : before);
    // Cancel must leave the project unmodified, and for the same reason neither view may repaint.
    QCOMPARE(project.IsModified(), accepted);
    // The size is the project's, so every graph view of it repaints.
    QCOMPARE(!view.paints.empty(), accepted);
    QCOMPARE(!other.paints.empty(), accepted);
    view.hide();
    other.hide();
}

void CGraphViewUpdateTest::CopyPutsThePictureOnTheClipboard() {
    SShownView shown;
    shown.test.Add(500, 500)->SetSymbolSize(100);
    shown.view.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), shown.view.size());
    // Both pictures are brought to one format first, because the clipboard may hand the image back
    // in another one and QImage would then compare unequal.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             shown.view.RenderImage(shown.view.size()).convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(CGraphViewUpdateTest)
#include "GraphViewUpdateTest.moc"
