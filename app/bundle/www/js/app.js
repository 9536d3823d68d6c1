window.appVersion = 'shipped';
