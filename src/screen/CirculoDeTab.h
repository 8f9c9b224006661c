#pragma once
// Tab and Shift+Tab inside a panel laid over the screen (a search, a side menu): they go round
// the panel's own controls, in the order they were made, and never reach the controls under it.
#include <QList>
#include <QObject>

class QWidget;

class CirculoDeTab : public QObject
{
public:
    // The panel's direct children that take the focus from Tab, as they are now.
    explicit CirculoDeTab(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // From one control to the next one shown (paso 1) or the previous one (-1).
    void recorrer(QWidget* desde, int paso);

    QList<QWidget*> m_paradas;
};
