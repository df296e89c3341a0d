K 0196    Beispielstadt                                                         
K   Kanal an der Ortsdurchfahrt                                                 
KS 1S1                     1000.000   1990.0009  100.5009                       
KS 2S1                       1.00 0.00 R 1.00 0.00       98.000                 
KS 3S1                                         9                                
KS 1S2                     1040.000   1990.0009  100.3009                       
KS 2S2                       1.00 0.00 R 1.00 0.00       97.800                 
KS 3S2                                         9                                
KS 1S3                     1080.000   1990.0009  100.1009                       
KS 2S3                       1.00 0.00 R 1.00 0.00       97.600                 
KS 3S3                                         9                                
KH 1H1                  S1        S2          98.000  97.80099 0 300 300        
KH 2H1        1KM   B                                                           
KH 3H1                                                                          
KH 1H2                  S2        S3          97.800  97.60099 0 300 300        
KH 2H2        1KM   B                                                           
KH 3H2                                                                          
KH 1HA01AB01                                  98.900  97.97599 0 200 200   10.00
KH 2HA01AB01        PVCU                                                        
KH 3HA01AB01                                                                    
KH 1HA02AB01                      S3          98.700  97.90099 0 200 200   22.36
KH 2HA02AB01        PVCU                                                        
KH 3HA02AB01                                                                    
