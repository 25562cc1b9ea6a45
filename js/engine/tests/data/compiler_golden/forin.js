for (o.p in q) ;
