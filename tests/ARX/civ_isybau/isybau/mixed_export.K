K 0196    Stadt Musterbach                                                      
K   Kanalnetz Ost, Stand 1996                                                   
KS 1S1        frei S1      1000.000   2000.0009  100.5009                       
KS 2S1                       1.00 0.00 R 1.00 0.00       98.000     Bemerkung 1 
KS 3S1                                         9                                
KS 1S2        frei S2      1030.000   2000.0009  100.2009                       
KS 2S2                       1.20 0.90 E 1.20 0.90       97.800     Bemerkung 2 
KS 3S2                                         9                                
KS 1S4        frei S4      1060.000   2000.0009   99.8009                       
KS 2S4                       1.00 1.00 R 1.00 1.00       97.000                 
KS 3S4                                         9                                
KH 1H1                  S1        S2          98.100  97.90099 0 300 300   30.00
KH 2H1        1KM   B                   Text unbekannt                          
KH 3H1                                                                          
