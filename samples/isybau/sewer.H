HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H0001     S1        S2                                                      
HI 4H0001       0.00                             BCD                            
HI 4H0001      12.50                             BAB                            
HI 4H0001      13.00                             BAJ                            
HI 4H0001      40.00                             BDE                            
HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H0002     S2        S3                                                      
HI 4H0002       0.00                             BCD                            
HI 4H0002      25.30                             BBA                            
HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H0003     S3        S4                                                      
HI 4H0003       0.00                             BCD                            
HI 4H0003      18.00                             BAB                            
HI 4H0003      36.00                             BDE                            
