KS 1S1                     1000.000      1,5e39    1e3089                       
KS 2S1
KS 3S1                                         9
KS 1
KH 1H1                  S1        S2         ABC.DEF  97.900                    
AL 1HA12AB01      HA12AB01      S1              98.500  98.300 nan              
