#pragma once
// The update page tActualizacion: the notice shown while the published version is downloaded
// and put in place of the program file, then the restart button, or why the update failed and
// a button to close the program.
#include "documents/Actualizacion.h"
#include "screen/Page.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QProgressBar;

class TActualizacion : public Page
{
    Q_OBJECT
public:
    explicit TActualizacion(Navegador& win);
    // Stops a running download and waits for its worker.
    ~TActualizacion() override;

    // Shows this page and starts the update on a worker thread; returns at once.
    void DescargarNuevaVersion();
    // The program was installed by the package manager, which updates it: no self-update.
    bool empaquetado() const { return programaEmpaquetado(m_programa); }
    // What a packaged program says instead of updating itself when `version` is published.
    static QString avisoNuevaVersion(const QString& version);
    // "REINICIAR APP": starts the program file and ends this program.
    void SpeedButton7Click();
    // "CERRAR APP", offered when the update failed: closes the window.
    void bActualizacionCerrarClick();

    // Starts the new program and ends this one; false when it could not start. Tests replace it.
    using Lanzador = std::function<bool(const QString& programa)>;
    void setLanzador(Lanzador lanzador) { m_lanzador = std::move(lanzador); }
    // The program file replaced and restarted: this program's own file. Tests point it at a copy,
    // and replace the renames to make them fail.
    void setPrograma(const QString& programa) { m_programa = programa; }
    void setRenombrar(Renombrar renombrar) { m_renombrar = std::move(renombrar); }

    // The files of the last update (empty until its version record was read).
    QString PathCompleto;
    QString PAthCompletoSolo;
    QString PathNuevo;
    QString PathRenombrado;

    QLabel* Label64;
    QLabel* Label65;
    QProgressBar* pbActualizacion;
    QPushButton* SpeedButton7;
    QPushButton* bActualizacionCerrar;

signals:
    // The program is to end: the window closes.
    void cerrarPrograma();

private:
    // Percentage received, or -1 while the size is not known.
    void mostrarProgreso(int porcentaje);
    void terminarDescarga(const Actualizacion& actualizacion);
    void mostrarFallo(const QString& motivo);

    Lanzador m_lanzador = iniciarYSalir;
    QString m_programa;
    Renombrar m_renombrar = renombrarArchivo;
    std::atomic<bool> m_cancelar = false;
    std::unique_ptr<QThread> m_worker;
};
