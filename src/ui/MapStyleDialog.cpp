/*
 * Builds a dialog of style radio buttons and colour buttons, and keeps its edits in the dialog's
 * own copy of the appearance. Choosing a style, picking a colour or restoring defaults changes
 * that copy and then calls ShowColors, which repaints the colour buttons from it. The caller's
 * appearance changes when EditMapAppearance copies the result back after OK, so Cancel drops the
 * edits.
 */
#include "ui/MapStyleDialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

CMapStyleDialog::CMapStyleDialog(const SMapAppearance& initial, QWidget* parent)
    : QDialog(parent), appearance(initial), styles(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("Map Style"));
    auto* layout = new QVBoxLayout(this);

    auto* styleBox = new QGroupBox(QStringLiteral("Style"));
    auto* styleLayout = new QVBoxLayout(styleBox);
    // The style number doubles as the button's id, so idClicked can hand it straight to
    // ChooseStyle.
    for (int style = 0; style < kMapStyleCount; ++style) {
        auto* button = new QRadioButton(QString::fromLatin1(GetMapStyleName(style)));
        styles->addButton(button, style);
        styleLayout->addWidget(button);
    }
    layout->addWidget(styleBox);

    auto* colorBox = new QGroupBox(QStringLiteral("Colours"));
    auto* colorLayout = new QFormLayout(colorBox);
    for (int color = 0; color < kMapColorCount; ++color) {
        auto* button = new QPushButton;
        button->setAccessibleName(QString::fromLatin1(GetMapColorName(color)));
        // The colour number is captured by value because the loop variable is gone when the click
        // comes.
        connect(button, &QPushButton::clicked, this, [this, color] { PickColor(color); });
        colorButtons[static_cast<size_t>(color)] = button;
        colorLayout->addRow(QString::fromLatin1(GetMapColorName(color)) + QLatin1Char(':'), button);
    }
    auto* defaults = new QPushButton(QStringLiteral("&Default Colours"));
    // The style is read at the click, so the reset touches the colours of the style chosen then
    // and leaves the other styles as edited.
    connect(defaults, &QPushButton::clicked, this, [this] {
        appearance.colors[static_cast<size_t>(appearance.style)] =
            GetDefaultMapColors(appearance.style);
        ShowColors();
    });
    colorLayout->addRow(defaults);
    layout->addWidget(colorBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The style indexes the colour sets and finds the radio button, so it is brought into range
    // first: -1 becomes 0, and kMapStyleCount becomes kMapStyleCount - 1.
    appearance.style = std::clamp(appearance.style, 0, kMapStyleCount - 1);
    styles->button(appearance.style)->setChecked(true);
    // setChecked does not emit idClicked, so the first display needs the direct ShowColors call
    // below.
    connect(styles, &QButtonGroup::idClicked, this, &CMapStyleDialog::ChooseStyle);
    ShowColors();
}

QAbstractButton* CMapStyleDialog::GetStyleButton(int style) const {
    return styles->button(style);
}

void CMapStyleDialog::ChooseStyle(int style) {
    appearance.style = style;
    ShowColors();
}

void CMapStyleDialog::SetColor(int color, const QColor& value) {
    // QColorDialog::getColor returns an invalid colour on Cancel; stopping here keeps the old one.
    if (!value.isValid())
        return;
    appearance.colors[static_cast<size_t>(appearance.style)][static_cast<size_t>(color)] = value;
    ShowColors();
}

void CMapStyleDialog::PickColor(int color) {
    const QColor current =
        appearance.colors[static_cast<size_t>(appearance.style)][static_cast<size_t>(color)];
    SetColor(color,
             QColorDialog::getColor(current, this, QString::fromLatin1(GetMapColorName(color))));
}

// Must run after each change of style or colour. The text is the colour's #rrggbb name, so pure
// red reads #ff0000, and a colour that the style does not use is greyed out.
void CMapStyleDialog::ShowColors() {
    const TMapColors& colors = appearance.GetColors();
    for (int color = 0; color < kMapColorCount; ++color) {
        QPushButton* button = colorButtons[static_cast<size_t>(color)];
        QPixmap swatch(40, 14);
        swatch.fill(colors[static_cast<size_t>(color)]);
        button->setIcon(QIcon(swatch));
        button->setIconSize(swatch.size());
        button->setText(colors[static_cast<size_t>(color)].name());
        button->setEnabled(GetMapColorUsed(appearance.style, color));
    }
}

// On Cancel the caller's appearance is left untouched.
bool EditMapAppearance(SMapAppearance& appearance, QWidget* parent) {
    CMapStyleDialog dialog(appearance, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    appearance = dialog.GetAppearance();
    return true;
}
