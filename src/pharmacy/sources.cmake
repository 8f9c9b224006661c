# The pharmacy counter: finding a prescription, the dispensing form, recording a dispensation, its
# voucher, the pharmacy's history and the price enquiry. Its core (no Widgets) may include data/
# and platform/; its screens and their components (gui) may also include screen/ and this folder's
# core, never another folder's screens.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dispensacion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Comprobante.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecioMedicamento.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Historial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Receta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Grabacion.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TFarmacia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFarmaciaZonas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormularioDispensa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LecturaEnCantidad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TImpFarma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TConsultaMedicamentos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/THistorialFarmacia.cpp
)
file(GLOB pharmacy_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${pharmacy_sql})
