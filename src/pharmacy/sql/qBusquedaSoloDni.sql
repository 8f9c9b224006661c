SELECT
if(ISNULL(MAX(ordenes_deta_receta.CFARMACIA_ENTREGA)),'PENDIENTE', 'ENTREGADO') AS SI_PENDIENTE,
CONCAT(ordenes.CSUCURSAL,'-',ordenes.corden) AS CORDEN_COMPLETO,
ordenes.PERSONA,
ordenes.PRESTADOR_REALIZA,
ordenes.FECHA_CARGA,
personas.NRO_DOC,
ordenes_deta_receta.CINTERNO,
ordenes_deta_receta.CFARMACIA_ENTREGA,
CONCAT(obras_sociales.SIGLA,'-',planes.PLAN) AS OS_PLAN,
sucursales.SUCURSAL,
ordenes.CVALIDACION
FROM
ordenes
LEFT JOIN ordenes_deta_receta ON ordenes.CINTERNO = ordenes_deta_receta.CINTERNO
INNER JOIN personas ON ordenes.CPERSONA = personas.CPERSONA
INNER JOIN afiliados ON ordenes.CAFILIADO = afiliados.CAFILIADO
INNER JOIN obras_sociales ON afiliados.COBRA_SOCIAL = obras_sociales.COBRA_SOCIAL
INNER JOIN planes ON afiliados.CPLAN = planes.CPLAN
INNER JOIN sucursales ON ordenes.CSUCURSAL = sucursales.CSUCURSAL
INNER JOIN hc_consultas ON ordenes.CINTERNO = hc_consultas.CINTERNO
INNER JOIN ordenes_tipos ON ordenes.CORDEN_TIPO = ordenes_tipos.CORDEN_TIPO
WHERE ordenes.FECHA_CARGA >= ADDDATE(now(),INTERVAL -8 DAY) 
and personas.NRO_DOC = :dni
and ordenes_tipos.IMPRIME_RECETA=1

and ordenes.CORDEN_ESTADO=4
and not ISNULL(hc_consultas.CVALIDACION)
GROUP BY ordenes.CINTERNO
ORDER BY ordenes.FECHA_CARGA DESC
