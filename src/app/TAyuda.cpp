/*
 * Help screen that shows, on a picture drawn in code, where an order carries its validation code,
 * with a button that leads back to the screen the session calls for.
 */
#include "app/TAyuda.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A printed order with the validation code marked: where the patient's order carries it.
QPixmap codigoPicture()
{
    // The picture is drawn at a fixed 360 by 300 pixels, and the red rounded box marks the code's
    // place near the bottom right.
    QPixmap pixmap(360, 300);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0b, 0x4f, 0x8a), 2));
    p.drawRect(10, 10, 340, 280);
    p.drawText(QRect(20, 18, 320, 24), Qt::AlignLeft, QStringLiteral("VELMORA - ORDEN DE CONSULTA"));
    p.setPen(QColor(0x70, 0x70, 0x70));
    for (int y = 60; y < 200; y += 22)
        p.drawLine(24, y, 336, y);
    p.setPen(QPen(Qt::red, 3));
    p.drawRoundedRect(QRect(180, 214, 150, 56), 8, 8);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(180, 216, 150, 24), Qt::AlignCenter, QString::fromUtf8("Código de validación"));
    p.drawText(QRect(180, 240, 150, 24), Qt::AlignCenter, QStringLiteral("K7M2P"));
    return pixmap;
}

} // namespace

TAyuda::TAyuda(Navegador& w) : Page(w, QStringLiteral("tAyuda"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(QStringLiteral("lAyudaTitulo"), QString::fromUtf8("Ubicación del código")));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgAyuda"));
    picture->setPixmap(codigoPicture());
    picture->setAlignment(Qt::AlignCenter);
    // The picture keeps its size; the layout's stretch factor of 1 only gives its label the spare
    // height.
    picture->setScaledContents(false);
    layout->addWidget(picture, 1);
    auto* back = button(QStringLiteral("Button3"), QString::fromUtf8("Regresar a Validación de Ordenes"));
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, &TAyuda::Button3Click);
}

void TAyuda::Button3Click()
{
    // An esFarmacia of 1 goes back to the pharmacy screen and any other value to the orders
    // screen; the help tab is hidden in either case.
    if (sesion.esFarmacia == 1)
        emit volverAFarmacia();
    else
        emit volverAOrdenes();
    win.hidePage(this);
}
