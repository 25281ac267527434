// The fonts of the printed notes and statistics listings: 10 points of cell height
// (ascent plus descent) in the printer's pixels.
#include "ui/PrintFonts.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QTest>

class PrintFontsTest : public QObject {
    Q_OBJECT
private slots:
    void cellHeightIsTenPointsInDevicePixels_data();
    void cellHeightIsTenPointsInDevicePixels();
};

void PrintFontsTest::cellHeightIsTenPointsInDevicePixels_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("cellHeight"); // the smallest whole number not below dpi * 10 / 72
    for (const char* family : {"Courier New", "Arial"}) {
        for (const auto& [resolution, cell] :
             {std::pair{72, 10}, {300, 42}, {600, 84}, {1200, 167}})
            QTest::addRow("%s at %d dpi", family, resolution)
                << QString::fromLatin1(family) << resolution << cell;
    }
}

void PrintFontsTest::cellHeightIsTenPointsInDevicePixels() {
    QFETCH(QString, family);
    QFETCH(int, resolution);
    QFETCH(int, cellHeight);
    QCOMPARE(PrintFontPixelSize(resolution), cellHeight);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(resolution);
    const QByteArray name = family.toLatin1();
    QFont font = MakePrintFont(name.constData(), QFont::TypeWriter, &printer);
    QCOMPARE(font.weight(), QFont::Normal);
    // The font's cell fits the height, and the next larger size would not.
    QVERIFY2(QFontMetrics(font, &printer).height() <= cellHeight,
             qPrintable(QString::number(QFontMetrics(font, &printer).height())));
    font.setPixelSize(font.pixelSize() + 1);
    QVERIFY(QFontMetrics(font, &printer).height() > cellHeight);
}

QTEST_MAIN(PrintFontsTest)
#include "PrintFontsTest.moc"
