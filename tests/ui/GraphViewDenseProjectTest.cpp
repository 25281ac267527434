// Large projects in the graph view: symbols that would overlap their neighbours are drawn
// smaller, so that the facilities and the tour between them stay apart, while the
// facilities keep their own symbol size.
#include "GraphViewTestFixture.h"

#include <QTest>

namespace {
// A grid of facilities 25 units apart whose symbols, 40 units across, overlap.
constexpr int kSpacing = 25;
constexpr int kColumns = 40;
constexpr long kOverlappingSize = 20;

struct SDenseGrid : SGraphViewFixture {
    SDenseGrid() {
        for (int row = 0; row < kColumns; ++row)
            for (int column = 0; column < kColumns; ++column)
                Add(column * kSpacing, row * kSpacing, 0, CPRGB::FromPaletteIndex(2),
                    kOverlappingSize);
    }
};
} // namespace

class GraphViewDenseProjectTest : public QObject {
    Q_OBJECT
private slots:
    void overlappingSymbolsAreDrawnApart_data();
    void overlappingSymbolsAreDrawnApart();
    void symbolsKeepTheirSizeWhereTheyDoNotOverlap();
};

void GraphViewDenseProjectTest::overlappingSymbolsAreDrawnApart_data() {
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("unzoomed") << false;
    QTest::newRow("zoomed in four times") << true;
}

void GraphViewDenseProjectTest::overlappingSymbolsAreDrawnApart() {
    QFETCH(bool, zoomed);
    SDenseGrid f;
    if (zoomed)
        f.view.ZoomTo({250, -750, 500, -500});
    const QImage image = f.Render();
    const QColor symbol = ToColor(CPRGB::FromPaletteIndex(2).GetRgb());
    const QColor background = Qt::white;
    // World (400, 600) is a facility; its neighbour to the right is 25 units on.
    const QPoint centre = f.Pixel(400, -600);
    QCOMPARE(image.pixelColor(centre), symbol);
    const QPoint between = f.Pixel(400 + kSpacing / 2.0, -600);
    QVERIFY2(image.pixelColor(between) == background, qPrintable(image.pixelColor(between).name()));
    // The symbol is still more than a dot: a few pixels across.
    QVERIFY(image.pixelColor(centre + QPoint(1, 0)) == symbol);
    QVERIFY(image.pixelColor(centre - QPoint(1, 0)) == symbol);
    // The facilities keep their size, and with it the area that picks them.
    for (const CNode* facility : f.test.project.facilities)
        QCOMPARE(facility->symbolSize, kOverlappingSize);
}

void GraphViewDenseProjectTest::symbolsKeepTheirSizeWhereTheyDoNotOverlap() {
    SDenseGrid f;
    // A size of 5 leaves room between neighbours: the symbols show at their own size,
    // 10 units (5 pixels) across unzoomed.
    for (CNode* facility : f.test.project.facilities)
        facility->SetSymbolSize(5);
    const QImage image = f.Render();
    const QColor symbol = ToColor(CPRGB::FromPaletteIndex(2).GetRgb());
    const QPoint centre = f.Pixel(400, -600);
    QVERIFY(image.pixelColor(f.Pixel(400 + 4, -600)) == symbol);
    QVERIFY(image.pixelColor(f.Pixel(400 + 8, -600)) == Qt::white);
    QVERIFY(image.pixelColor(centre) == symbol);
}

QTEST_MAIN(GraphViewDenseProjectTest)
#include "GraphViewDenseProjectTest.moc"
