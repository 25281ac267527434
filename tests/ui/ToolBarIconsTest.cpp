// The toolbar's icons: every button shows a picture drawn from vectors (the desktop's icon
// theme or the program's own SVG), crisp at a scale factor of 3, with or without an icon
// theme on the machine, and keeps its tool tip.
#include "ui/ToolBarIcons.h"
#include "UiFixture.h"

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {
// How many pixels of the image are not fully transparent.
int CountPaintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ++count;
    return count;
}

// The tool tip the command table gives: the prompt's text after its line feed.
QString TableToolTip(int id) {
    const SCommandInfo* command = FindCommand(id);
    const QString prompt = command != nullptr ? QString::fromUtf8(command->prompt) : QString();
    const qsizetype lineFeed = prompt.indexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? QString() : prompt.mid(lineFeed + 1);
}
} // namespace

class ToolBarIconsTest : public QObject {
    Q_OBJECT
private slots:
    void everyButtonHasACrispPictureAndItsToolTip_data();
    void everyButtonHasACrispPictureAndItsToolTip();
    void programPicturesAreValidSvg();
};

void ToolBarIconsTest::everyButtonHasACrispPictureAndItsToolTip_data() {
    QTest::addColumn<bool>("withTheme");
    QTest::newRow("desktop icon theme") << true;
    QTest::newRow("no icon theme") << false;
}

void ToolBarIconsTest::everyButtonHasACrispPictureAndItsToolTip() {
    QFETCH(bool, withTheme);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QTemporaryDir empty;
    if (withTheme) {
        // The theme the install script provides, found where a desktop session looks.
        QStringList paths = searchPaths;
        const QString dataDirs =
            qEnvironmentVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            paths << dir + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QLatin1String(kFallbackIconTheme));
        if (!QIcon::hasThemeIcon(QStringLiteral("document-open")) &&
            !QIcon::hasThemeIcon(QStringLiteral("document-open-symbolic")))
            QSKIP("The icon theme is not installed");
    } else {
        QIcon::setThemeSearchPaths({empty.path()});
    }
    SUiFixture f;
    int buttons = 0;
    int fromTheme = 0;
    for (QAction* action : f.frame->GetCommands().GetToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const int id = action->data().toInt();
        const QString name = QStringLiteral("%1 (%2)").arg(action->text()).arg(id);
        QVERIFY2(!action->icon().isNull(), qPrintable(name));
        if (!action->icon().name().isEmpty())
            ++fromTheme;
        // Drawn from vectors: at three device pixels per pixel the picture is 48 x 48, not
        // a small bitmap scaled up.
        const QPixmap large = action->icon().pixmap(QSize(16, 16), 3.0);
        QVERIFY2(
            large.size() == QSize(48, 48),
            qPrintable(name + QStringLiteral(" %1x%2").arg(large.width()).arg(large.height())));
        QVERIFY2(CountPaintedPixels(large.toImage()) > 100, qPrintable(name));
        QVERIFY2(!GetToolBarPicture(id).isEmpty(), qPrintable(name));
        const QString toolTip = TableToolTip(id);
        if (!toolTip.isEmpty())
            QCOMPARE(action->toolTip(), toolTip);
        QVERIFY2(!action->toolTip().isEmpty(), qPrintable(name));
    }
    QCOMPARE(buttons, 31);
    // File, edit, print, zoom, help, redraw and abort come from the theme when it has them.
    if (withTheme)
        QVERIFY2(fromTheme >= 10, qPrintable(QString::number(fromTheme)));
    else
        QCOMPARE(fromTheme, 0);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

void ToolBarIconsTest::programPicturesAreValidSvg() {
    SUiFixture f; // registers the resources
    for (QAction* action : f.frame->GetCommands().GetToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        const QString picture = GetToolBarPicture(action->data().toInt());
        QSvgRenderer renderer(picture);
        QVERIFY2(renderer.isValid(), qPrintable(picture));
        QCOMPARE(renderer.defaultSize(), QSize(16, 16));
    }
}

QTEST_MAIN(ToolBarIconsTest)
#include "ToolBarIconsTest.moc"
