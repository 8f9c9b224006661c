/*
 * Builds the price-enquiry page as a column of an instruction, a barcode entry, a result label and
 * a back button, and answers each Enter in the entry by looking the code up in db.qMedicamentos. A
 * hit puts the price text in the result label and warns when the medicine is over-the-counter. A
 * miss shows a message and empties the entry. SpeedButton10Click resets the page when it is
 * opened; the back button and Escape only emit volverAFarmacia.
 */
#include "pharmacy/TConsultaMedicamentos.h"

#include "data/TSeguridad.h"
#include "pharmacy/PrecioMedicamento.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TConsultaMedicamentos::TConsultaMedicamentos(Navegador& w) : Page(w, QStringLiteral("tConsultaMedicamentos"))
{
    auto* layout = new QVBoxLayout(this);
    Label70 = label(QStringLiteral("Label70"),
                    QString::fromUtf8("Escanee el código de barras del medicamento que desea consultar"));
    Edit18 = edit(QStringLiteral("Edit18"), QString::fromUtf8("Lectura de código de barras"));
    Label71 = label(QStringLiteral("Label71"), QString());
    // The result label keeps room for three lines even while empty, so the widgets below do not
    // move when an answer appears.
    Label71->setMinimumHeight(Label71->fontMetrics().lineSpacing() * 3);
    SpeedButton13 = button(QStringLiteral("SpeedButton13"), QStringLiteral("Volver"));
    layout->addWidget(Label70);
    layout->addWidget(Edit18);
    layout->addWidget(Label71);
    layout->addStretch(1);
    layout->addWidget(SpeedButton13);

    connect(Edit18, &QLineEdit::returnPressed, this, &TConsultaMedicamentos::Edit18KeyDown);
    connect(SpeedButton13, &QPushButton::clicked, this, &TConsultaMedicamentos::SpeedButton13Click);
    escapeGoesBack([this] { SpeedButton13Click(); });
}

void TConsultaMedicamentos::SpeedButton10Click()
{
    Edit18->clear();
    win.showPage(this);
    Label71->clear();
    Edit18->setFocus();
    win.cerrarMenuLateral();
}

void TConsultaMedicamentos::Edit18KeyDown()
{
    // The previous answer goes before the lookup, so no old price is ever left beside a new
    // barcode.
    Label71->clear();
    // An enquiry that failed leaves the barcode selected: the next scan replaces it.
    const bool hecho = runGuarded([&] {
        const auto precio = buscarPrecio(db.qMedicamentos, Edit18->text());
        if (!precio) {
            Dialogs::instance().message(QStringLiteral("Medicamento no encontrado"));
            // A miss empties the entry and returns early, so the price label stays blank and no
            // over-the-counter warning is shown.
            Edit18->clear();
            Edit18->setFocus();
            return;
        }
        Label71->setText(textoConsultaPrecio(*precio));
        if (precio->ventaLibre())
            Dialogs::instance().message(
                QStringLiteral("Medicamento de tipo de venta libre, no cubierto por la obra social."));
        // The next scan replaces this barcode.
        focusToCorrect(Edit18);
    });
    // hecho false means the guarded lookup did not complete; the barcode is then handed to
    // focusToCorrect just as after a shown price.
    if (!hecho)
        focusToCorrect(Edit18);
}

void TConsultaMedicamentos::SpeedButton13Click()
{
    emit volverAFarmacia();
}
