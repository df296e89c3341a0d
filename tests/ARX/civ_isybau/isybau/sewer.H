HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H1        S1        S2                                                      
HI 4H1          0.00                             BCD                            
HI 4H1         12.50                             BAB                            
HI 4H1         13.00                             BAJ                            
HI 4H1         40.00                             BDE                            
HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H2        S2        S3                                                      
HI 4H2          0.00                             BCD                            
HI 4H2         25.30                             BBA                            
