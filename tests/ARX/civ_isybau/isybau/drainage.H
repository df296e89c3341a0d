HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H01       S01       S02                                                     
HI 4H01         0.00                             BCD                            
HI 4H01        12.50                             BAB                            
HI 4H01        13.00                             BAJ                            
HI 4H01        40.00                             BDE                            
HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H03       S03       S04                                                     
HI 4H03         0.00                             BCD                            
HI 4H03        21.30                             BBA                            
HI 1Inspektion 2026                                                             
HI 2                                                                            
HI 3H04       S05       S03                                                     
HI 4H04         0.00                             BCD                            
HI 4H04        30.00                             BAF                            
HI 4H04        40.00                             BDE                            
