# hospital (floor 4): the inpatient list, the admission notice, the inpatient's detail, discharge,
# practices and medicines, transfer, and the hospitalisation history (pages, with the list of
# admissions they share), and the admissions' statements and texts (core). Includes the core of
# affiliates (orders of branch 61) and orders (the vademecum), screen (pages only), data and platform;
# never another folder's pages.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Internaciones.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ListaInternados.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TInternaciones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TInternacionDenuncia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TInternacionDetalle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TAlta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TPracticas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TTraslado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/THistorialInternaciones.cpp
)
file(GLOB hospital_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${hospital_sql})
