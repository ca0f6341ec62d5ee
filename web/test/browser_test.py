"""The page in a real browser (Debian's headless Chromium through Selenium),
opened from disk as a person opens it, against the native programs of the
same commit: what typed temperatures show, the report file and the CSV saved,
the language switch, labels and keyboard, a phone's width, and no request at
all. HV_PAGE names the page, HV_NATIVE a native build folder with hidroveri
and hidroveri-table; HV_SCREENSHOT, if set, is where the picture of the page
at 20 degrees goes."""
import json
import os
import pathlib
import re
import statistics
import subprocess
import tempfile
import time

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = pathlib.Path(os.environ["HV_PAGE"]).resolve()
NATIVE = pathlib.Path(os.environ["HV_NATIVE"]).resolve()
SCREENSHOT = os.environ.get("HV_SCREENSHOT")


def console_report(typed):
    """HIDROVERILERI.TXT as the console program writes it when `typed` is typed."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([NATIVE / "driver" / "hidroveri"], input=f"{typed}\n\n".encode(), cwd=folder,
                       stdout=subprocess.DEVNULL, check=True)
        return (pathlib.Path(folder) / "HIDROVERILERI.TXT").read_bytes()


@pytest.fixture(scope="module")
def browser():
    downloads = tempfile.mkdtemp(prefix="hidroveri-downloads-")
    profile = tempfile.mkdtemp(prefix="hidroveri-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-default-apps", "--disable-sync",
                     "--no-first-run", "--metrics-recording-only", "--lang=tr-TR",
                     f"--user-data-dir={profile}", "--window-size=1000,1500"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": "tr-TR,tr"})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    # Every refusal by the page's Content-Security-Policy, from the first byte on.
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.cspViolations = [];
        document.addEventListener("securitypolicyviolation",
            (e) => window.cspViolations.push(e.violatedDirective + " " + e.blockedURI));"""})
    driver.downloads = pathlib.Path(downloads)
    yield driver
    driver.quit()
    subprocess.run(["rm", "-rf", downloads, profile], check=False)


def open_page(driver):
    driver.get(PAGE.as_uri())
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return window.hidroveriFirstValueMs"))
    return driver.execute_script("return window.hidroveriFirstValueMs")


def text(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def report_text(driver):
    return driver.execute_script("return document.getElementById('report').textContent")


def type_temperature(driver, typed):
    field = driver.find_element(By.ID, "temperature")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.BACK_SPACE)
    if typed:
        field.send_keys(typed)


def test_opens_in_the_browsers_language_with_the_values_at_20(browser):
    times = [open_page(browser) for _ in range(5)]
    print(f"\nfirst value shown {statistics.median(times):.0f} ms after opening the page "
          f"(median of 5; {', '.join(f'{t:.0f}' for t in times)} ms)")
    assert browser.execute_script("return document.documentElement.lang") == "tr"
    assert text(browser, "values-heading") == "Değerler"
    assert text(browser, "temperature-read") == "T = 20.00 °C"
    assert report_text(browser) == console_report("20").decode("ascii")


def console_values(report):
    """The temperature and the six values of a report file, as the page shows them."""
    lines = report.decode("ascii").split("\r\n")
    t = re.search(r"T  = *([0-9.]+)", lines[3]).group(1)
    values = [re.search(r"= *([0-9.]+)", line).group(1) for line in lines if re.search(r" (Rho|Nu|Pva) =", line)]
    return t, [("0" + v if v.startswith(".") else v) for v in values]


VALUE_CELLS = ["fresh-density", "fresh-viscosity", "fresh-vapour-pressure",
               "sea-density", "sea-viscosity", "sea-vapour-pressure"]


@pytest.mark.parametrize("typed, same_as, message", [
    ("20", "20", None),
    ("20.5", "20.5", None),
    ("20,5", "20.5", "Virgül ondalık ayırıcı olarak okundu."),
    ("40", "40", None),
    ("0.5", None, "0.5 °C tabloların dışında: sıcaklık 1 ile 40 °C arasında olmalı. Değer verilmez."),
    ("abc", None, "“abc” bir sayı değil. Sıcaklığı derece olarak yazın, örneğin 20.5."),
    ("", None, "Bir sıcaklık yazın: 1 ile 40 °C arası."),
])
def test_typed_temperature(browser, typed, same_as, message):
    type_temperature(browser, typed)
    read = text(browser, "temperature-read")
    values = browser.find_element(By.ID, "values")
    if same_as is None:
        # A message, and neither values nor a report: never zeros.
        assert read == message
        assert not values.is_displayed()
        assert report_text(browser) == ""
        return
    report = console_report(same_as)
    t, expected = console_values(report)
    assert read.split("\n") == [f"T = {t} °C"] + ([message] if message else [])
    assert [text(browser, cell) for cell in VALUE_CELLS] == expected
    assert report_text(browser) == report.decode("ascii")


def test_full_precision_shows_the_whole_float(browser):
    type_temperature(browser, "21")
    full = browser.find_element(By.ID, "full")
    full.click()
    # The shortest texts of the floats; the viscosity in m2/s.
    assert [text(browser, cell) for cell in VALUE_CELLS] == [
        "997.9955", "9.795 × 10⁻⁷", "2488.2002", "1024.5421", "1.0263 × 10⁻⁶", "2437.3"]
    assert text(browser, "viscosity-unit") == "m²/s"
    full.click()
    assert text(browser, "fresh-viscosity") == "0.979"


def test_language_switch(browser):
    type_temperature(browser, "abc")
    language = Select(browser.find_element(By.ID, "language"))
    language.select_by_value("en")
    assert browser.execute_script("return document.documentElement.lang") == "en"
    assert text(browser, "values-heading") == "Values"
    assert text(browser, "temperature-read") == (
        "“abc” is not a number. Type the temperature in degrees Celsius, for example 20.5.")
    assert browser.find_element(By.CSS_SELECTOR, "label[for=temperature]").text == "Water temperature, °C"
    language.select_by_value("tr")
    assert text(browser, "values-heading") == "Değerler"


def wait_for_download(folder, name):
    path = folder / name
    deadline = time.monotonic() + 20
    while not path.exists() or list(folder.glob("*.crdownload")):
        assert time.monotonic() < deadline, f"{name} was not saved"
        time.sleep(0.1)
    return path.read_bytes()


def test_saved_report_is_the_console_programs_file(browser):
    type_temperature(browser, "12,34")
    browser.find_element(By.ID, "save-report").click()
    assert wait_for_download(browser.downloads, "HIDROVERILERI.TXT") == console_report("12.34")


def test_refused_range_names_the_field(browser):
    field = browser.find_element(By.ID, "range-from")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("0,5")
    assert text(browser, "range-status") == "Tablo yapılamadı: Başlangıç 0.5: sıcaklık 1 ile 40 °C arasında olmalı"
    assert field.get_attribute("aria-invalid") == "true"
    assert not browser.find_element(By.ID, "save-csv").is_enabled()
    assert browser.find_elements(By.CSS_SELECTOR, "#range-table tr") == []


def test_saved_csv_is_hidroveri_tables(browser):
    fields = {"range-from": "19.5", "range-to": "25", "range-step": "0,25"}
    for field, value in fields.items():
        element = browser.find_element(By.ID, field)
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys(value)
    Select(browser.find_element(By.ID, "range-water")).select_by_value("sea")
    Select(browser.find_element(By.ID, "range-digits")).select_by_value("full")
    browser.find_element(By.ID, "save-csv").click()
    saved = wait_for_download(browser.downloads, "hidroveri-table-19.5-25-0.25-sea-full.csv")
    expected = subprocess.run([NATIVE / "table" / "hidroveri-table", "--from", "19.5", "--to", "25", "--step",
                               "0.25", "--water", "sea", "--format", "csv", "--digits", "full"],
                              capture_output=True, check=True).stdout
    assert saved == expected
    rows = browser.find_elements(By.CSS_SELECTOR, "#range-table tbody tr")
    assert len(rows) == 23


def test_every_control_is_labelled_and_reached_by_the_keyboard(browser):
    unlabelled = browser.execute_script("""
        return [...document.querySelectorAll("input, select, button")]
            .filter((e) => (e.labels ? e.labels.length === 0 : true) && !e.textContent.trim())
            .map((e) => e.id);""")
    assert unlabelled == []
    browser.find_element(By.ID, "language").click()
    reached = []
    for _ in range(40):
        browser.switch_to.active_element.send_keys(Keys.TAB)
        reached.append(browser.switch_to.active_element.get_attribute("id"))
    for control in ["temperature", "full", "report", "copy-report", "save-report", "range-from", "save-csv"]:
        assert control in reached


def test_readable_at_a_phones_width(browser):
    browser.set_window_size(360, 800)
    try:
        type_temperature(browser, "20")
        overflow = browser.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
        assert overflow <= 0
    finally:
        browser.set_window_size(1000, 1500)


def test_no_request_and_nothing_refused(browser):
    requests = []
    for entry in browser.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            requests.append((message["params"].get("documentURL", ""), message["params"]["request"]["url"]))
    # No request leaves the machine; the page asks only for itself and for the
    # files it saves (the browser's own new-tab page asks for chrome:// ones).
    assert not [url for _, url in requests if re.match(r"(https?|wss?|ftp):", url)]
    ours = [url for document, url in requests if document == PAGE.as_uri()]
    assert ours and all(url == PAGE.as_uri() or url.startswith("blob:") for url in ours), ours
    assert browser.execute_script("return window.cspViolations") == []
    errors = [entry["message"] for entry in browser.get_log("browser") if entry["level"] == "SEVERE"]
    assert errors == []


def test_picture_at_20(browser):
    open_page(browser)
    assert text(browser, "temperature-read") == "T = 20.00 °C"
    if SCREENSHOT:
        # In English, as the README is, down to the plots' keys.
        Select(browser.find_element(By.ID, "language")).select_by_value("en")
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": 1200, "height": 1040, "deviceScaleFactor": 1, "mobile": False})
        try:
            browser.execute_script("document.activeElement.blur()")
            browser.save_screenshot(SCREENSHOT)
        finally:
            browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
