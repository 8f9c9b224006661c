select * from ordenes_deta_receta 
where cinterno= :cinterno
order by NDETALLE ASC
