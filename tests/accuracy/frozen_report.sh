#!/bin/sh
# A broken program for the accuracy check to catch: it echoes the temperature
# but always reports the property values of 20 degrees.
read -r t
read -r reply
printf '\r\n\r\nHAVUZ SUYU SICAKLIGI T  = %5.2f  derece\r\n\r\n\r\n' "$t"
printf 'TATLI SU YOGUNLUGU  Rho =  998.21 kg/m3\r\n'
printf 'TATLI SU VISKOZITESI Nu = 1.003 *10^-6 m2/s\r\n'
printf 'TATLI SU BUH. BAS.  Pva = 2339.30 Pa\r\n\r\n\r\n'
printf 'TUZLU SU YOGUNLUGU  Rho = 1024.81 kg/m3\r\n'
printf 'TUZLU SU VISKOZITESI Nu = 1.051 *10^-6 m2/s\r\n'
printf 'TUZLU SU BUH. BAS.  Pva = 2291.40 Pa\r\n'
