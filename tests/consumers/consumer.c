/* Prints the density of fresh water at 20 degrees Celsius, or the status. */
#include <hidroveri/water.h>
#include <stdio.h>

int main(void) {
    float density = 0;
    const int status = hidroveri_water_properties(HIDROVERI_FRESH, 20.0f, &density, NULL, NULL);
    if (status != HIDROVERI_OK) {
        printf("status %d\n", status);
        return 1;
    }
    printf("%.9g\n", density);
    return 0;
}
