# orders (floor 4): order validation, the consultation report and the consultation history (pages),
# the vademecum search with its overlay (a component of those pages), and the consultations'
# statements, the vademecum lookup, the history's filters and export (core). Includes screen (pages
# and the component only), data and platform.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Condicion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Consultas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Listado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vademecum.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BuscadorVademecum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TOrdenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TInforme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/THistorialConsultas.cpp
)
file(GLOB orders_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${orders_sql})
