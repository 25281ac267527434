// "Map Style...": a small dialog that picks the style a graph view draws its map in and the
// colours of each style.
#pragma once

#include "ui/GraphViewMap.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

class CMapStyleDialog : public QDialog {
    Q_OBJECT
public:
    CMapStyleDialog(const SMapAppearance& appearance, QWidget* parent = nullptr);

    const SMapAppearance& GetAppearance() const { return appearance; }
    // The style's radio button and a colour's button (for tests and the keyboard).
    QAbstractButton* GetStyleButton(int style) const;
    QPushButton* GetColorButton(int color) const {
        return colorButtons[static_cast<size_t>(color)];
    }
    // Sets a colour of the chosen style, as the colour picker does.
    void SetColor(int color, const QColor& value);

private:
    void ChooseStyle(int style);
    void PickColor(int color);
    void ShowColors();

    SMapAppearance appearance;
    QButtonGroup* styles;
    std::array<QPushButton*, kMapColorCount> colorButtons{};
};

// Shows the dialog on the appearance; true (and the appearance changed) on OK.
bool EditMapAppearance(SMapAppearance& appearance, QWidget* parent);
